/*
 * The single untyped data message that every resource instantiation answers.
 */
#include "typesafeprocess/p_system/resourceservice.h"

TypedMessage<void, void*> MsgGetResourceData;
