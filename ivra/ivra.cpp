#include "ivra/ivra.h"
