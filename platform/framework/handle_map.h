// A per-thread map from a Win32 handle to the framework object that stands
// for it. Permanent entries are objects that own their handle (a window the
// object created or subclassed, an attached DC or GDI object). Temporary
// entries are non-owning views made by FromHandle for handles no object owns;
// they are deleted, without touching their handles, by AfxDeleteTempMaps
// (called at idle time), so a FromHandle result is valid until then.
//
// A thread's maps are destroyed at the thread's (or the process's) exit.
// Objects destroyed after that, such as a global theme holding an image list
// or a thread-local holder made before the maps, still free their handles:
// once its thread's map is gone, a map type keeps no entries and hands out no
// views.
#pragma once

#include <windows.h>

#include <map>

template <typename Handle, typename Object>
class CHandleMap {
public:
    // make builds a temporary view of a handle; release clears the view's
    // handle so that deleting it leaves the handle alone.
    using MakeView = Object* (*)(Handle);
    using ReleaseView = void (*)(Object*);

    CHandleMap(MakeView make, ReleaseView release) : m_make(make), m_release(release) {}
    ~CHandleMap()
    {
        DeleteTemporaries();
        t_gone = true;
    }
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    Object* LookupPermanent(Handle h) const
    {
        if (t_gone)
            return nullptr;
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    // FALSE when another object already owns the handle.
    BOOL SetPermanent(Handle h, Object* object)
    {
        if (t_gone || !h || LookupPermanent(h))
            return FALSE;
        // A temporary view of h made earlier stays valid until idle time.
        m_permanent[h] = object;
        return TRUE;
    }

    // Removes the entry only when it is this object's.
    void RemovePermanent(Handle h, Object* object)
    {
        if (t_gone)
            return;
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == object)
            m_permanent.erase(it);
    }

    // Makes object the owner of h and stores h in its handle field; FALSE
    // when the object already holds a handle or h has another owner.
    BOOL AttachOwner(Object* object, Handle& field, Handle h)
    {
        if (field || !SetPermanent(h, object))
            return FALSE;
        field = h;
        return TRUE;
    }

    // Clears the object's handle field and its entry; returns the handle.
    Handle DetachOwner(Object* object, Handle& field)
    {
        Handle h = field;
        RemovePermanent(h, object);
        field = nullptr;
        return h;
    }

    // The owning object, else a temporary view; null for a null handle.
    Object* FromHandle(Handle h)
    {
        if (t_gone || !h)
            return nullptr;
        if (Object* owner = LookupPermanent(h))
            return owner;
        Object*& view = m_temporary[h];
        if (!view)
            view = m_make(h);
        return view;
    }

    void DeleteTemporaries()
    {
        if (t_gone)
            return;
        for (auto& entry : m_temporary)
            Drop(entry.second);
        m_temporary.clear();
    }

private:
    void Drop(Object* view)
    {
        m_release(view);
        delete view;
    }

    // Set when this thread's map of this type has been destroyed; a plain
    // flag, so it stays readable until the thread itself is gone.
    static inline thread_local bool t_gone = false;

    MakeView m_make;
    ReleaseView m_release;
    std::map<Handle, Object*> m_permanent;
    std::map<Handle, Object*> m_temporary;
};

// The usual temporary view: a default-constructed object holding the handle
// in its Field member.
template <typename Handle, typename Object, Handle Object::*Field>
Object* AfxMakeView(Handle h)
{
    Object* view = new Object;
    view->*Field = h;
    return view;
}

template <typename Handle, typename Object, Handle Object::*Field>
void AfxReleaseView(Object* view)
{
    view->*Field = nullptr;
}

// Deletes this thread's temporary window, DC, GDI object, menu and image-list
// views.
void AfxDeleteTempMaps();
