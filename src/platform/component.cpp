/*
 * Holds a component's running sequences: each is started at once, kept only while unfinished, and
 * stepped until done.
 */
#include "platform/component.h"

#include <algorithm>

#include "platform/element.h"
#include "platform/scene.h"

namespace plat {

Component::~Component() = default;

Scene& Component::GetScene() const { return element_->GetScene(); }

void Component::StartSequence(Sequence sequence) {
    sequence.Start();
    if (!sequence.Done()) sequences_.push_back(std::move(sequence));
    // Guarded because GetScene dereferences element_, which may still be null here.
    if (element_) GetScene().MarkDirty();
}

void Component::StopAllSequences() { sequences_.clear(); }

bool Component::HasRunningSequences() const { return !sequences_.empty(); }

void Component::StepSequences() {
    // Index loop: a step may start further sequences on this component.
    for (std::size_t i = 0; i < sequences_.size(); ++i) sequences_[i].Step();
    // Finished sequences go after the loop, so no index shifts during it.
    std::erase_if(sequences_, [](const Sequence& s) { return s.Done(); });
}

double Component::SequenceWakeTime() const {
    // Negative means no timed wake: times -1, 5.0 and 3.0 give 3.0.
    double wake = -1.0;
    for (const auto& s : sequences_) {
        const double t = s.WakeTime();
        if (t >= 0.0 && (wake < 0.0 || t < wake)) wake = t;
    }
    return wake;
}

}  // namespace plat
