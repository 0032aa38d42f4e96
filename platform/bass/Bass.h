// The four calls of the BASS audio library the program makes, over
// SDL2_mixer (MP3 through libmpg123). Failures are quiet, as the program
// ignores them: no device or no file means a silent show.
#pragma once

#include "platform/win32/WinTypes.h"

using QWORD = std::uint64_t;
using HSTREAM = DWORD;

constexpr DWORD BASS_UNICODE = 0x80000000u;

// Opens the default output (device -1) at `frequency` Hz, stereo.
BOOL BASS_Init(int device, DWORD frequency, DWORD flags, HWND window, const void* clsid);
// Opens a file stream. Only files are supported (not memory), from `offset` 0
// with `length` 0 (the whole file); with BASS_UNICODE the name is wide. The
// name goes through the data path rule.
HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, QWORD offset, QWORD length, DWORD flags);
// Starts the stream from its beginning and returns once its first sample is
// leaving the output: the mixer has begun feeding the device and the device's
// buffer time has been waited out. The caller restarts its clock right after.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_Free();

namespace platform {
// The output buffer time waited out by BASS_ChannelPlay, in microseconds (0
// before a device is open); for tests and the capture tool's report.
std::int64_t AudioLatencyMicroseconds();
}  // namespace platform
