#include "a/A.h"
#include "b/B.h"
#include "C.h"
#include <vector>
