// Field objects of two tasks on one work record (chests, doors, holes): a main task at priority
// 14 that never runs frames and answers the messages of scripts and other objects (the name
// look-up finds it), and a working task whose process is the object's state. Both tasks hold the
// same holder as their user pointer; the main task switches the working task's process.
//
//   Handle hMain, hWork;
//   ChestWork& w = CreateFieldTwoTask<ChestWork, FieldCcb<ChestWork>>(&ChestMain, &ChestIdle, 4, &hMain, &hWork);
//   ...                                   // MsgDelete on the main task: ReleaseGameObject, whose
//                                         // ReleaseParts kills the working task
#pragma once

#include <type_traits>

#include "common/report.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/pcbclass.h"

constexpr int FIELD_MAIN_TASK_PRIORITY = 14;

template <class W>
using FieldPcb = PcbClass<W, PG>;

// The record of either task (null once it is gone).
template <class W, class Holder>
W* FieldPairWorkOf(Handle self) {
    auto* holder = static_cast<Holder*>(PG::GetTaskParam(self));
    return holder != nullptr ? holder->GetWork(self) : nullptr;
}

// The holder (a control block, "pCcb" when none is free; or pool memory, "pPcb" when it is
// exhausted), the main task, the registry entry and the working task with its first state.
template <class W, class Holder>
W& CreateFieldTwoTask(TaskProc main, TaskProc working, int workingPriority, Handle* phMain, Handle* phWorking) {
    Holder* holder = Holder::Create();
    constexpr bool inPoolMemory = std::is_same_v<Holder, FieldPcb<W>>;
    if (holder == nullptr) VM_STOP(inPoolMemory ? "pPcb" : "pCcb");
    const Handle hMain = PG::CreateTask(main, FIELD_MAIN_TASK_PRIORITY, holder);
    W& w = *holder->GetWork(hMain);
    RegisterGameObject(w.entry, hMain);
    *phMain = hMain;
    *phWorking = PG::CreateTask(working, workingPriority, holder);
    return w;
}

// A working state's answer: 1, 2 and 3 run the steps (0), anything else the caller does not take
// is "Invalid State" (-1). True when the message was 1, 2 or 3 (or the record is gone).
template <class W, class Holder>
bool AnswerWorkingSteps(Handle self, const TaskMessage& message, const FieldStateSteps<W>& steps, Param& reply) {
    const Param type = message.GetType();
    reply = 0;
    W* w = FieldPairWorkOf<W, Holder>(self);
    if (type != TASKMSG_CREATE && type != TASKMSG_DESTROY && type != TASKMSG_FRAME) return false;
    if (w == nullptr) return true;
    if (type == TASKMSG_CREATE && steps.enter != nullptr) steps.enter(*w);
    if (type == TASKMSG_DESTROY && steps.leave != nullptr) steps.leave(*w);
    if (type == TASKMSG_FRAME && steps.frame != nullptr) steps.frame(self, *w);
    return true;
}

// The working task killed (its leave step runs first) and the handle cleared.
void KillFieldWorkingTask(Handle& hWorking);
