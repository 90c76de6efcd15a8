#include "TarnTestEnvironment.h"
