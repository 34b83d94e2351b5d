#include "measure/audio/sound_card.h"
#include "measure/two_input.h"
