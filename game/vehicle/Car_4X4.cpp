#include "game/vehicle/Car_4X4.h"
