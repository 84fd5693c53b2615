#pragma once

#include "data/profile_dao.h"

namespace recording_test {

// Profile preferences live in the store; this gives the test's store a current profile.
inline bool makeCurrentProfile() {
    SMProfileDAO dao;
    return dao.createProfileWithError() && dao.saveUpdates();
}

}  // namespace recording_test
