// Typed messages: a message kind is an empty one-byte static object whose address is its id, so
// every kind declared anywhere has a number no other kind and no plain message (all below 1000)
// can have. The kind's class fixes the argument type, the reply type and the delivery, and
// converts both to and from the message word:
//   - integers and truth values sign- or zero-extend into the word; a narrower type (a one-byte
//     argument) reads back only its low bytes, so a word ending in 0xFF reads as -1 for int8_t;
//   - a float travels as its 32-bit pattern (1.5f as 0x3FC00000);
//   - pointers unchanged; a Handle or another one-word class as its word.
//
//   TypedMessage<float, int> MsgSetSpeed;                      // declared once, static
//   int r = MsgSetSpeed.Send(hTask, 1.5f, hSelf);              // sender side
//   if (msg.GetType() == MsgSetSpeed.GetId()) {                // answering process
//       float speed = MsgSetSpeed.FromParam(msg); ... return MsgSetSpeed.ToParam(1);
//   }
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/task.h"
#include "typesafeprocess/p_system/taskmessage.h"

// The word that carries a value.
template <class T>
Param ParamFrom(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<Param>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<Param>(std::bit_cast<std::uint32_t>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<Param>(value);
    } else if constexpr (std::is_same_v<T, Handle>) {
        return static_cast<Param>(value.GetValue());
    } else {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Param), "a one-word value");
        Param word = 0;
        std::memcpy(&word, &value, sizeof(T));
        return word;
    }
}

// The value a word carries.
template <class T>
T ParamTo(Param word) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(word);
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(word));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<T>(word);
    } else if constexpr (std::is_same_v<T, Handle>) {
        return Handle::FromValue(static_cast<std::uint32_t>(word));
    } else {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Param), "a one-word value");
        T value;
        std::memcpy(&value, &word, sizeof(T));
        return value;
    }
}

// Delivery to a task of any pool.
struct GlobalDelivery {
    static Param Send(const Handle& receiver, Param type, Param param1, const Handle& sender) {
        return SendTaskMessage(receiver, type, param1, sender);
    }
};

// Delivery through one pool's own send, which accepts only handles of that pool.
template <class Pool>
struct PoolDelivery {
    static Param Send(const Handle& receiver, Param type, Param param1, const Handle& sender) {
        return Pool::SendTaskMessage(receiver, type, param1, sender);
    }
};

// A message kind with argument type Arg and reply type Reply (either may be void).
template <class Arg, class Reply, class Delivery = GlobalDelivery>
class TypedMessage {
public:
    TypedMessage() = default;
    TypedMessage(const TypedMessage&) = delete;
    TypedMessage& operator=(const TypedMessage&) = delete;

    // The kind's id: the address of this object.
    Param GetId() const { return reinterpret_cast<Param>(this); }

    // The message's argument.
    template <class A = Arg>
        requires(!std::is_void_v<A>)
    static A FromParam(const TaskMessage& message) {
        return ParamTo<A>(message.GetParam1());
    }

    // A reply or argument as its word.
    template <class V>
    static Param ToParam(V value) {
        return ParamFrom(value);
    }

    // Delivers {id, argument, sender} and returns the reply. A pointer reply of -1 (a receiver
    // that does not know the kind) comes back as null, never as a found object.
    template <class A = Arg>
        requires(!std::is_void_v<A>)
    Reply Send(const Handle& receiver, A argument, const Handle& sender) const {
        return Convert(Delivery::Send(receiver, GetId(), ParamFrom<A>(argument), sender));
    }
    Reply Send(const Handle& receiver, const Handle& sender) const
        requires std::is_void_v<Arg>
    {
        return Convert(Delivery::Send(receiver, GetId(), 0, sender));
    }

private:
    static Reply Convert(Param reply) {
        if constexpr (std::is_void_v<Reply>) {
            return;
        } else if constexpr (std::is_pointer_v<Reply>) {
            return reply == -1 ? nullptr : ParamTo<Reply>(reply);
        } else {
            return ParamTo<Reply>(reply);
        }
    }
};
