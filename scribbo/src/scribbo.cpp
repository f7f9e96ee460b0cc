#include "src/scribbo.h"
