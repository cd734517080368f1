#include "prank/ObjectInfo.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(ObjectInfo) {
    t.Field("objectName", &ObjectInfo::objectName);
    t.Field("objectCountText", &ObjectInfo::objectCountText);
}
