// Test support: the whole task system built afresh in gMCB as start-up builds it, and probe tasks
// that write every message they get into a trace.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/task_system_start.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/task_frame.h"


// A task's behaviour in a test: its name in the trace and what it does on a message.
struct Probe {
    std::string name;
    std::vector<std::string>* trace = nullptr;
    std::function<Param(Handle self, const TaskMessage& message)> act;
};

// The process of every probe task: traces "name:type" and runs the probe's action. The probe is
// found through the task record, so the process works the same in every pool.
inline Param ProbeProc(Handle self) {
    TaskRecord* task = RESTCB::GetTask(self);
    const TaskMessage message = task->message;
    Probe* probe = static_cast<Probe*>(task->pUser);
    probe->trace->push_back(probe->name + ":" + std::to_string(message.type));
    return probe->act ? probe->act(self, message) : 0;
}

// A second process, traced with a "'" after the name.
inline Param ProbeProc2(Handle self) {
    TaskRecord* task = RESTCB::GetTask(self);
    const TaskMessage message = task->message;
    Probe* probe = static_cast<Probe*>(task->pUser);
    probe->trace->push_back(probe->name + "':" + std::to_string(message.type));
    return probe->act ? probe->act(self, message) : 0;
}

class TaskSystemTest : public ::testing::Test {
protected:
    void SetUp() override { StartTaskSystem(); }
    void TearDown() override { StopTaskSystem(); }

    Probe& MakeProbe(const std::string& name) {
        probes.push_back(Probe{name, &trace, nullptr});
        return probes.back();
    }
    // One frame with the loop running normally.
    void Frame() { ExecuteTaskFrame(TaskFrameControl{}); }
    // The trace since the last call, as one string "a:1 b:3 ...".
    std::string TakeTrace() {
        std::string text;
        for (const std::string& entry : trace) text += (text.empty() ? "" : " ") + entry;
        trace.clear();
        return text;
    }

    std::vector<std::string> trace;
    std::deque<Probe> probes;  // stable addresses for the tasks' user pointers
};
