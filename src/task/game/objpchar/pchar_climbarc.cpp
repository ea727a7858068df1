/*
 * Defines the single climb record that the climbing states share.
 */
#include "task/game/objpchar/pchar_climbarc.h"

ClimbArc s_cClimbArc;
