/*
 * Binds Recorder's data fields and two of its methods to names; journal and updates are left out,
 * so a test sets the journal in code.
 */
#include "support/Recorder.h"

#include "platform/data/Registry.h"

namespace testsupport {

NL_REGISTER_COMPONENT(Recorder) {
    t.Field("label", &Recorder::label);
    t.Field("value", &Recorder::value);
    t.Field("speed", &Recorder::speed);
    t.Field("text", &Recorder::text);
    t.Field("other", &Recorder::other);
    t.Field("peer", &Recorder::peer);
    t.Field("markers", &Recorder::markers);
    t.Method("Bump", &Recorder::Bump);
    t.Method("Add", &Recorder::Add);
}

}  // namespace testsupport
