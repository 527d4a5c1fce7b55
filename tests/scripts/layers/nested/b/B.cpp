#include "b/sub/S.h"
