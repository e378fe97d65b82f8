#include "model/ProjektAufgabeStatus.h"
