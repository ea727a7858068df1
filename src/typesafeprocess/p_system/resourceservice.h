// Resources: every asset or script text loaded from disk is a data record held by a resource task
// that does nothing but answer messages. Users keep the task's handle, never a pointer, and ask
// for the data each time they need it; releasing a resource kills its task, so every copy of the
// handle goes stale at once. Nothing is cached, looked up by name or counted: each Create makes a
// new task and a new holder, and two loads of the same file are two independent records.
//
// `ResourceService<Pool, Kind>` provides this for one data kind in one pool. The kind names its
// data record, its holder form (`CcbClass` in a control block, or `PcbClass` in the pool's memory
// for records too large for one), its reader and its release routine:
//
//   struct ScriptTextKind {
//       using Data = ScriptText;
//       template <class W, class Pool> using Holder = PcbClass<W, Pool>;
//       static int Load(Data& data, const char* path, MCB& mcb);   // the reader's result
//       static void Release(Data& data, MCB& mcb);                  // frees the data's arrays
//   };
//
// Each instantiation owns its own release and get messages, bound to its pool's send;
// `MsgGetResourceData`, shared by all, reaches the data of a resource of any pool untyped.
#pragma once

#include "common/report.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/taskmessage.h"
#include "typesafeprocess/p_system/typedmessage.h"

// The data record of any resource, untyped: sent program-wide (the drawers reach a sprite's mesh
// without knowing its pool).
extern TypedMessage<void, void*> MsgGetResourceData;

// Resource tasks only answer messages: they sit at a priority the frame pass never runs.
constexpr int RESOURCE_TASK_PRIORITY = 14;

template <class Pool, class Kind>
class ResourceService {
public:
    using Data = typename Kind::Data;
    using Holder = typename Kind::template Holder<Data, Pool>;

    // The handle of a resource task of this instantiation and nothing more; null by default.
    // A handle of another instantiation does not convert to it.
    class ResourceHandle : public Handle {
    public:
        ResourceHandle() = default;
        explicit ResourceHandle(const Handle& handle) : Handle(handle) {}
    };

    static inline TypedMessage<void, void, PoolDelivery<Pool>> MsgRelease;
    static inline TypedMessage<void, Data*, PoolDelivery<Pool>> MsgGetData;

    // A new, empty resource: a holder with its data record all zero, and its task. A pool without
    // a free control block (or memory) for the holder, or without a free task block, stops.
    static ResourceHandle Create() {
        Holder* pHolder = Holder::Create();  // reports an empty control-block pool or full memory
        VM_VERIFY(pHolder);
        const Handle hTask = Pool::CreateTask(&ResourceTaskProc, RESOURCE_TASK_PRIORITY, nullptr);
        Pool::SetTaskParam(hTask, pHolder);
        return ResourceHandle(hTask);
    }

    // Reads the file into the resource's record with the pool's memory; the reader's result.
    static int Load(const ResourceHandle& hResource, const char* path) {
        Data* pData = GetData(hResource);
        return Kind::Load(*pData, path, *Pool::GetMcb());
    }

    // The data record, valid until the resource is released or its pool re-initialised. A handle
    // that names no live resource is reported by the pool's send and stops here.
    static Data* GetData(const ResourceHandle& hResource) {
        Data* pData = SendGetData(hResource);
        VM_VERIFY(pData);
        return pData;
    }

    // True while the handle names a live task of the pool (a handle of another pool's range stops).
    static bool IsValid(const ResourceHandle& hResource) { return Pool::EnableTaskHandle(hResource); }

    // Frees the data into the pool's memory and ends the resource; a null or stale handle is left
    // alone.
    static void Release(const ResourceHandle& hResource) {
        if (!IsValid(hResource)) return;
        Kind::Release(*GetData(hResource), *Pool::GetMcb());
        SendRelease(hResource);
    }

    static void SendRelease(const ResourceHandle& hResource) { MsgRelease.Send(hResource, Handle()); }
    static Data* SendGetData(const ResourceHandle& hResource) { return MsgGetData.Send(hResource, Handle()); }

private:
    // The process of every resource task of this instantiation.
    static Param ResourceTaskProc(Handle self) {
        const TaskMessage message = Pool::GetTaskMessage(self);
        Holder* pHolder = static_cast<Holder*>(Pool::GetTaskParam(self));
        const Param type = message.GetType();
        if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
        if (type == MsgRelease.GetId()) {
            Pool::KillTask(self);  // answers its own message 2 on the way
            Holder::Destroy(pHolder);
            return 0;
        }
        if (type == MsgGetData.GetId()) return MsgGetData.ToParam(pHolder->GetWork(self));
        if (type == MsgGetResourceData.GetId())
            return MsgGetResourceData.ToParam(static_cast<void*>(pHolder->GetWork(self)));
        VM_ASSERT(!"Invalid State");
        return -1;
    }
};
