// A platform file that includes only its own floor.
#pragma once
#include "engine/core/variant.h"
