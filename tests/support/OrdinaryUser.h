#pragma once
// While an OrdinaryUser lives, the files this thread opens, creates and renames are
// checked with the file system ids of an unprivileged user ("nobody"), so that tests,
// which run as root, meet the permissions a user meets. The ids go back after.

#include <sys/fsuid.h>
#include <sys/types.h>

namespace testsupport {

class OrdinaryUser {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    // The group first, while the user id still allows changing it.
    OrdinaryUser() : m_oldGid(gid_t(setfsgid(kGid))), m_oldUid(uid_t(setfsuid(kUid))) {}
    ~OrdinaryUser() {
        setfsuid(m_oldUid);
        setfsgid(m_oldGid);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    gid_t m_oldGid;
    uid_t m_oldUid;
};

} // namespace testsupport
