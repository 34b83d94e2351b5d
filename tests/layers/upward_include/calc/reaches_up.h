#pragma once

// The layer check must refuse this: the calculation layer reaching up into the window.
#include "ui/form1.h"
