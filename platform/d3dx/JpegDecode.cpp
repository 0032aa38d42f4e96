/*
 * Turns a JPEG held in memory into RGBA bytes through libjpeg, applying its own size limits
 * between reading the header and allocating pixels. Errors inside libjpeg leave by longjmp: a
 * handler stores a message in the ErrorManager and jumps back to the setjmp in DecodeJpeg, which
 * cleans up and returns false. The decompressor points to an error manager and a progress hook
 * that are locals of the same call, so calls share no state.
 */
#include "platform/d3dx/JpegDecode.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

namespace d3dx {

namespace {

// libjpeg reports errors through error_exit, which must not return: jump back
// to DecodeJpeg with the library's message. Only plain data lives between the
// setjmp and the jumps, so no destructor is skipped.
struct ErrorManager {
  // Must stay the first member: OnError casts the jpeg_error_mgr pointer that libjpeg holds back
  // to the whole struct. Progress depends on the same layout.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  std::uint32_t maxScans;
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings are not errors; stay quiet

struct Progress {
  jpeg_progress_mgr base;
  ErrorManager* errors;
};

// libjpeg calls this while it works through the input. The header does not tell how many scans
// follow, so the count is checked on the way: with maxScans at 500, reaching scan 501 jumps out.
void OnProgress(j_common_ptr info) {
  auto* progress = reinterpret_cast<Progress*>(info->progress);
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > static_cast<int>(progress->errors->maxScans)) {
    std::snprintf(progress->errors->message, sizeof progress->errors->message, "too many progressive scans");
    std::longjmp(progress->errors->jump, 1);
  }
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, const JpegLimits& limits, std::uint32_t& width,
                std::uint32_t& height, std::vector<std::uint8_t>& rgba, std::string* error) {
  rgba.clear();
  width = height = 0;
  if (data == nullptr || size == 0 || size > 0xFFFFFFFFu) {
    if (error != nullptr) *error = "JPEG file is empty or too large";
    return false;
  }
  // Zeroed so that jpeg_destroy_decompress can run after a jump even when creating the
  // decompressor is what failed.
  jpeg_decompress_struct info = {};
  ErrorManager errors = {};
  Progress progress = {};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  errors.maxScans = limits.maxScans;
  progress.base.progress_monitor = OnProgress;
  progress.errors = &errors;
  const char* refusal = nullptr;  // a limit of ours, as opposed to a libjpeg error

  // Has to come before the first libjpeg call that can report an error, since jumping to an
  // unfilled buffer is undefined.
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    rgba.clear();
    width = height = 0;
    if (error != nullptr) *error = std::string("JPEG could not be decoded: ") + errors.message;
    return false;
  }
  jpeg_create_decompress(&info);
  // Set after creation because jpeg_create_decompress clears the struct while keeping its err
  // pointer.
  info.progress = &progress.base;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Held in 64 bits so that w * h * 4 cannot wrap. 8192 x 8192 gives 268435456 bytes, exactly the
  // default limit, and passes.
  const std::uint64_t w = info.image_width, h = info.image_height;
  if (w == 0 || h == 0)
    refusal = "JPEG has a zero size";
  else if (w > limits.maxDimension || h > limits.maxDimension)
    refusal = "JPEG is larger than 16384 pixels on a side";
  else if (w * h * 4 > limits.maxDecodedBytes)
    refusal = "JPEG is too large to load";
  if (refusal == nullptr) {
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The buffer is sized from the header's w and h at 4 bytes a pixel, so any other output form
    // would not fit its rows.
    if (info.output_components != 4 || info.output_width != w || info.output_height != h) {
      refusal = "JPEG decoder gave an unexpected output form";
    } else {
      width = static_cast<std::uint32_t>(w);
      height = static_cast<std::uint32_t>(h);
      rgba.resize(static_cast<std::size_t>(w * h * 4));
      while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + static_cast<std::size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
      }
      jpeg_finish_decompress(&info);
    }
  }
  jpeg_destroy_decompress(&info);
  if (refusal != nullptr) {
    rgba.clear();
    width = height = 0;
    if (error != nullptr) *error = refusal;
    return false;
  }
  return true;
}

}  // namespace d3dx
