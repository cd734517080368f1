/*
 * Hooks go through Note, which appends to the Journal a component points at, so Recorders sharing
 * one leave a single sequence showing the order between them.
 */
#pragma once
// Test components that write every lifecycle call into a shared journal.
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace testsupport {

struct Journal {
    std::vector<std::string> calls;
    void Clear() { calls.clear(); }
};

// Records "<label>.<Hook>" for every call it receives.
class Recorder : public platform::Component {
public:
    std::string label;
    // Not owned. It must outlive the component, as OnDestroy writes to it too; while null, calls
    // go unrecorded but updates still counts.
    Journal* journal = nullptr;
    int updates = 0;
    int value = 0;
    float speed = 0;
    std::string text;
    platform::Ref<platform::GameObject> other;
    platform::Ref<Recorder> peer;
    std::vector<platform::Ref<platform::Transform>> markers;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Bump() { ++value; }
    void Add(int n) { value += n; }

private:
    void Note(const char* hook) {
        // With label "a", Awake adds "a.Awake"; the label is read at each call.
        if (journal) journal->calls.push_back(label + "." + hook);
    }
};

}  // namespace testsupport
