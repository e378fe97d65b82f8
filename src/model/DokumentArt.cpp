#include "model/DokumentArt.h"
