/*
 * Probe records the layer's lifecycle hooks into an optional shared log and counts its Update and
 * SyncRenderObject calls. Each override calls the GameObject version after recording. ObjectsOf
 * and ObjectsNamed wrap layer getters that fill an out-vector and return that vector by value.
 */
#pragma once

#include "framework/GameObject.h"
#include "framework/Layer.h"

#include <string>
#include <vector>

namespace FrameworkTesting {

// A game object that logs what the layer does with it ("start A", "tick A",
// "release A", "delete A") and counts its per-frame hooks.
class Probe : public Kelvane::GameObject
{
public:
    // With no log nothing is recorded; the vector is kept by pointer, so it must outlive the
    // probe.
    Probe(const std::string& name, std::vector<std::string>* log = nullptr)
        : log_(log)
    {
        SetName(name);
    }
    Probe(const Probe& other) = default;
    // Logged from the destructor, so the log must still exist when the last reference is dropped.
    ~Probe() override { Log("delete"); }

    // The copy keeps the same log pointer and the original's counts, so a clone writes into the
    // same log.
    Core::Object* Clone() const override { return new Probe(*this); }

    void OnStart() override
    {
        Log("start");
        GameObject::OnStart();
    }
    void Tick(float dt) override
    {
        Log("tick");
        GameObject::Tick(dt);
    }
    void Update(float dt) override
    {
        ++updates;
        GameObject::Update(dt);
    }
    void SyncRenderObject(float dt) override
    {
        ++syncs;
        GameObject::SyncRenderObject(dt);
    }
    void Release() override
    {
        Log("release");
        GameObject::Release();
    }

    int updates = 0;
    int syncs = 0;

private:
    void Log(const char* what)
    {
        // Entries take the form of the hook word, a space, then the name, as in "tick a1".
        if (log_)
            log_->push_back(std::string(what) + " " + GetName());
    }

    std::vector<std::string>* log_;
};

inline std::vector<Kelvane::GameObject*> ObjectsOf(const Kelvane::Layer& layer)
{
    std::vector<Kelvane::GameObject*> objects;
    layer.GetGameObjects(objects);
    return objects;
}

inline std::vector<Kelvane::GameObject*> ObjectsNamed(const Kelvane::Layer& layer, const std::string& name)
{
    std::vector<Kelvane::GameObject*> objects;
    layer.GetGameObjectsByName(name, objects);
    return objects;
}

} // namespace FrameworkTesting
