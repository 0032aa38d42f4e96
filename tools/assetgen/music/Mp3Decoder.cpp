/*
 * Decodes an MP3 held in memory into two channels of float samples through libmpg123. DecodeMp3
 * wraps DecodeInto and turns an allocation failure into an ordinary error. DecodeInto installs the
 * memory callbacks and restricts the output to float, both before opening the stream, then queries
 * the format, seeks to the start and reads chunks until the library reports the end. Failures
 * return false with a message in `error`.
 */
#include "tools/assetgen/music/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace music {
namespace {

// The read position over borrowed bytes, which must outlive the decoding. pos stays within
// 0..size; ReadMemory's unsigned subtraction relies on that.
struct MemoryFile {
  const std::vector<uint8_t>* data;
  size_t pos;
};

ssize_t ReadMemory(void* handle, void* dst, size_t bytes) {
  auto* f = static_cast<MemoryFile*>(handle);
  size_t count = std::min(bytes, f->data->size() - f->pos);
  if (count == 0) return 0;
  std::memcpy(dst, f->data->data() + f->pos, count);
  f->pos += count;
  return static_cast<ssize_t>(count);
}

// A target equal to the size is valid and makes the next read return 0, the end of file. Anything
// outside fails and leaves pos alone: in a 100-byte file, seeking to 128 bytes before the end
// gives -28 and so -1.
off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(f->pos) : static_cast<off_t>(f->data->size());
  off_t target = base + offset;
  if (target < 0 || target > static_cast<off_t>(f->data->size())) return -1;
  f->pos = static_cast<size_t>(target);
  return target;
}

// mpg123_init is process-wide and idempotent since 1.27; call it once anyway.
bool InitOnce() {
  // The static runs the call once, even with several threads, and a failure is remembered too.
  static const bool ok = mpg123_init() == MPG123_OK;
  return ok;
}

bool DecodeInto(const std::vector<uint8_t>& file, DecodedMp3& out, std::string& error, double maxSeconds);

}  // namespace

bool DecodeMp3(const std::vector<uint8_t>& file, DecodedMp3& out, std::string& error, double maxSeconds) {
  // The samples grow as they come; a long stream may still exhaust memory.
  try {
    return DecodeInto(file, out, error, maxSeconds);
  } catch (const std::bad_alloc&) {
    // Drops the partial samples first, which gives their memory back before the message is stored.
    out.pcm = StereoBuffer();
    error = "out of memory while decoding";
    return false;
  }
}

namespace {

bool DecodeInto(const std::vector<uint8_t>& file, DecodedMp3& out, std::string& error, double maxSeconds) {
  if (!InitOnce()) {
    error = "mpg123_init failed";
    return false;
  }
  int result = MPG123_OK;
  // The deleter frees the handle on every return, and also when a push_back below throws.
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &result), mpg123_delete);
  if (!handle || result != MPG123_OK) {
    error = "mpg123_new failed";
    return false;
  }
  mpg123_handle* mh = handle.get();
  MemoryFile mem{&file, 0};
  mpg123_replace_reader_handle(mh, ReadMemory, SeekMemory, nullptr);
  // Errors come back to the caller; keep the decoder from printing them too.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Clears the default formats, so that the float ones added below are the only choice.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  // The player accepts any encoding; analysis wants float, which mpg123
  // delivers without the 16-bit rounding (and would show any overshoot).
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_handle(mh, &mem) != MPG123_OK) {
    error = std::string("mpg123_open_handle: ") + mpg123_strerror(mh);
    return false;
  }
  int encoding = 0;
  if (mpg123_getformat(mh, &out.rate, &out.channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32) {
    error = "mpg123_getformat gave no float format";
    mpg123_close(mh);
    return false;
  }
  if (mpg123_seek(mh, 0, SEEK_SET) < 0) {
    error = std::string("mpg123_seek: ") + mpg123_strerror(mh);
    mpg123_close(mh);
    return false;
  }
  std::vector<float> chunk(8192);
  out.pcm = StereoBuffer();
  const double maxFrames = maxSeconds > 0 ? maxSeconds * static_cast<double>(out.rate) : 0;
  for (;;) {
    // Checked before each read, so the samples overshoot the limit by at most one chunk. A
    // maxSeconds of 0 or less makes maxFrames 0 and switches the check off.
    if (maxFrames > 0 && static_cast<double>(out.pcm.left.size()) > maxFrames) {
      error = "longer than " + std::to_string(static_cast<long>(maxSeconds)) + " seconds";
      mpg123_close(mh);
      out.pcm = StereoBuffer();
      return false;
    }
    size_t done = 0;
    result = mpg123_read(mh, reinterpret_cast<unsigned char*>(chunk.data()), chunk.size() * sizeof(float), &done);
    size_t samples = done / sizeof(float);
    if (out.channels == 2) {
      for (size_t i = 0; i + 1 < samples; i += 2) {
        out.pcm.left.push_back(chunk[i]);
        out.pcm.right.push_back(chunk[i + 1]);
      }
    } else {
      // Mono is copied to both sides, so pcm has two channels even when out.channels is 1.
      for (size_t i = 0; i < samples; ++i) {
        out.pcm.left.push_back(chunk[i]);
        out.pcm.right.push_back(chunk[i]);
      }
    }
    // The result is examined only after the samples are stored, since the call that reports the
    // end may also deliver some. A new format is a notice, not an error.
    if (result == MPG123_DONE) break;
    if (result == MPG123_NEW_FORMAT) continue;
    if (result != MPG123_OK) {
      error = std::string("mpg123_read: ") + mpg123_strerror(mh);
      mpg123_close(mh);
      return false;
    }
  }
  mpg123_close(mh);
  return true;
}

}  // namespace

}  // namespace music
