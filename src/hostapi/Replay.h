#pragma once
// What the desktop program records and replays with (--record, --replay): the recorder, the
// replayer, the recording format and reader, the content digest and the battle-state hash.

#include "replay/ContentDigest.h"
#include "replay/Player.h"
#include "replay/Recorder.h"
#include "replay/Recording.h"
#include "replay/RecordingReader.h"
#include "replay/StateHash.h"
