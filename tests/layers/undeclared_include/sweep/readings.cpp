// The layer check must refuse this: sweep is declared on calc alone, and analysis sits beside it.
#include "analysis/formulas.h"
#include "calc/steps.h"
