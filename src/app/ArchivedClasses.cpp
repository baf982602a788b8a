#include "platform/Serializable.h"

namespace platform {

// Every class that the program reads from an archive, by name. Registering a class
// again changes nothing, so this may run more than once.
void RegisterArchivedClasses() {
    // One line per archived class: ClassRegistry::Register(clsX::classInfo);
}

} // namespace platform
