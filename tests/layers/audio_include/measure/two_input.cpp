#include "measure/two_input.h"
// The layer check must refuse this: the measurement is plain C++ below the sound card, whose
// layer sits inside its folder.
#include "measure/audio/sound_card.h"
