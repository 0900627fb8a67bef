// The browser build's stand-in for OpenAL Soft's extension header, which Emscripten's OpenAL lacks: only
// the names the engine uses. Emscripten answers no to these extensions, so the engine's plain paths run.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FLOAT_SOFT 0x1406
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_HRTF_SOFT 0x1992
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#define ALC_SHORT_SOFT 0x1402
#define ALC_STEREO_SOFT 0x1501
#define AL_LOOP_POINTS_SOFT 0x2015

typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
