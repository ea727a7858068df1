// What the hero's states call in modules that come later, held at their quiet answers: nothing is
// held here now. Each keeps the signature its module will have.
#pragma once

#include "typesafeprocess/p_system/handle.h"
