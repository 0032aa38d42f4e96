/*
 * Feeds a throwaway mpg123 handle from memory, 64 KiB at a time, until it can name the stream's
 * format. Each pass hands over one chunk and then asks, so feeding ends with the chunk that
 * settles it.
 */
#include "platform/bass/Mp3Probe.h"

#include <mpg123.h>

#include <algorithm>

namespace bass {

namespace {
constexpr std::size_t kProbeChunk = 64u << 10;
constexpr std::size_t kProbeLimit = 4u << 20;  // the decoder gives up on junk well before
}  // namespace

bool ProbeMp3(const std::vector<unsigned char>& bytes, std::string& reason) {
  int error = MPG123_OK;
  mpg123_handle* decoder = mpg123_new(nullptr, &error);
  if (decoder == nullptr) {
    reason = std::string("the MP3 decoder would not start (") + mpg123_plain_strerror(error) + ")";
    return false;
  }
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  bool found = false;
  // Stands for the exits that set no text of their own: empty input, a failed open or feed, or the
  // limit reached while the decoder still wants more.
  reason = "no MPEG audio found";
  if (mpg123_open_feed(decoder) == MPG123_OK) {
    const std::size_t limit = std::min(bytes.size(), kProbeLimit);
    for (std::size_t at = 0; at < limit && !found;) {
      const std::size_t size = std::min(kProbeChunk, limit - at);
      if (mpg123_feed(decoder, bytes.data() + at, size) != MPG123_OK) break;
      at += size;
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      const int status = mpg123_getformat(decoder, &rate, &channels, &encoding);
      if (status == MPG123_OK) {
        found = true;
      } else if (status != MPG123_NEED_MORE) {
        // mpg123_strerror needs the live handle, so the text is copied before mpg123_delete.
        reason = std::string("no MPEG audio found (") + mpg123_strerror(decoder) + ")";
        break;
      }
    }
  }
  mpg123_delete(decoder);
  if (found) reason.clear();
  return found;
}

}  // namespace bass
