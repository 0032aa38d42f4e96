// The calls of the BASS audio library the program makes, over
// SDL2_mixer (MP3 through libmpg123). The show examines no result (only a
// --start run asks whether the music plays, to choose its clock): when there
// is no device, no sound server or no playable music file, the calls fail,
// one line on standard error says why the show plays without sound, and the
// program's clock stays the performance counter.
//
// When the music plays, the stand-in becomes the program's clock: the
// performance counter then reads the music as it is heard (see AudioClock.h),
// so elapsed time 0 is the music's first frame reaching the listener and the
// show stays on the sound, whatever the device does.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win32/WinTypes.h"

using QWORD = std::uint64_t;
using HSTREAM = DWORD;

constexpr DWORD BASS_UNICODE = 0x80000000u;

// Opens the default output (device -1) at `frequency` Hz, stereo, and keeps
// it running on silence, so that the device has settled by the time the
// music starts. Call it early, before the slow loading.
BOOL BASS_Init(int device, DWORD frequency, DWORD flags, HWND window, const void* clsid);
// Opens a file stream: only files (not memory), from `offset` 0 with `length`
// 0 (the whole file); with BASS_UNICODE the name is wide. The name goes
// through the data path rule; the file is read whole into memory (regular
// files of at most 64 MiB).
HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, QWORD offset, QWORD length, DWORD flags);
// Starts the stream from its beginning on a buffer boundary, once the
// device asks for buffers at a steady pace (waiting at most two seconds),
// and returns once its first frame has been taken by the device. From here
// the performance counter follows the music; the caller restarts its clock.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
// Stops the output at once: the music ends and the device plays silence;
// the performance counter is the plain clock again. BASS_Free still closes
// the device.
BOOL BASS_Stop();
BOOL BASS_Free();

namespace bass {
// The listener's extra output latency in milliseconds (positive: the sound
// is heard later); from the command line, over TESSARY_AUDIO_OFFSET_MS.
void SetAudioOffsetMs(int ms);
// Where in the music the next BASS_ChannelPlay starts (the player's --start);
// 0, the default, is its beginning. `counterAtStartUs`, when given, is what
// the performance counter reads (in microseconds) once that frame is heard:
// a show brought to `ms` on the virtual clock goes on from its own reading
// there, following the music. Otherwise the counter goes on from the moment
// of the play, rounded up to a whole millisecond.
void SetMusicStartMs(std::int64_t ms, std::optional<std::int64_t> counterAtStartUs = std::nullopt);
}  // namespace bass
