#pragma once
// The screens reach the advertising controller through this header.
#include "services/advert.h"
