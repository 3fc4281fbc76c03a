/*
 * Runs a component's sequences: StartSequence runs one at once and keeps it only if it has not
 * finished, and StepSequences advances the kept ones and drops those that are done. The scene is
 * told when the first is stored, so that it begins stepping this component.
 */
#include "engine/component.h"

#include <algorithm>

#include "engine/element.h"
#include "engine/scene.h"

namespace plat {

Component::~Component() = default;

Scene& Component::GetScene() const { return element_->GetScene(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    // The ID is taken before Start, so a sequence that finishes at once still returns a handle,
    // one that IsRunning reports as false.
    const SequenceHandle handle{++lastSequenceId_};
    sequence.Start();
    if (!sequence.Done()) {
        // The scene steps only the components it lists as having sequences.
        if (sequences_.empty() && element_) GetScene().ListsChanged();
        sequences_.push_back({handle.id, std::move(sequence)});
    }
    if (element_) GetScene().MarkDirty();
    return handle;
}

void Component::StopSequence(SequenceHandle handle) {
    std::erase_if(sequences_, [&](const Running& r) { return r.id == handle.id; });
}

bool Component::HasRunningSequences() const { return !sequences_.empty(); }

bool Component::IsRunning(SequenceHandle handle) const {
    return std::any_of(sequences_.begin(), sequences_.end(), [&](const Running& r) { return r.id == handle.id; });
}

void Component::StepSequences() {
    // Index loop: a step may start further sequences on this component.
    for (std::size_t i = 0; i < sequences_.size(); ++i) sequences_[i].sequence.Step();
    // Erased only after the loop, so the indices hold while stepping.
    std::erase_if(sequences_, [](const Running& r) { return r.sequence.Done(); });
}

double Component::SequenceWakeTime() const {
    double wake = -1.0;
    for (const auto& r : sequences_) {
        const double t = r.sequence.WakeTime();
        // Negative times are passed over: 5.0, -1.0 and 3.0 give 3.0.
        if (t >= 0.0 && (wake < 0.0 || t < wake)) wake = t;
    }
    return wake;
}

}  // namespace plat
