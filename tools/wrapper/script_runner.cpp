// Placeholder.
#include "wrapper/script_runner.h"
