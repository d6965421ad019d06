// Access rules that differ only in whom each file names as its owner are the same rules: an
// elevated setup's new file is owned by the administrators, a register the host made by the user,
// and an inherited CREATOR OWNER entry names each one's owner. Wine gives every file of a user the
// same owner, so only the descriptors themselves can show it.
#include "replace/access_rules.h"

#include <gtest/gtest.h>

namespace {

const std::string kUser = "S-1-5-21-1111-2222-3333-1001";

} // namespace

TEST(AccessRules, DifferingOnlyInTheOwnerTheyNameAreTheSame)
{
    const struct {
        const char* what;
        std::string replaced;
        std::string copy;
        bool same;
    } cases[] = {
        {"each owner has full control", "O:" + kUser + "D:(A;ID;FA;;;" + kUser + ")(A;ID;FA;;;SY)",
         "O:BAD:(A;ID;FA;;;BA)(A;ID;FA;;;SY)", true},
        {"identical", "O:BAD:(A;;FA;;;BA)(A;;FR;;;WD)", "O:BAD:(A;;FA;;;BA)(A;;FR;;;WD)", true},
        {"the copy lets everyone read", "O:" + kUser + "D:(A;ID;FA;;;" + kUser + ")",
         "O:BAD:(A;ID;FA;;;BA)(A;;FR;;;WD)", false},
        {"the owner's rights differ", "O:" + kUser + "D:(A;ID;FR;;;" + kUser + ")", "O:BAD:(A;ID;FA;;;BA)", false},
        {"the user keeps a right of its own beside the owner's", "O:" + kUser + "D:(A;ID;FA;;;" + kUser + ")(A;;FR;;;BU)",
         "O:BAD:(A;ID;FA;;;BA)", false},
        {"no rules could be read", "", "O:BAD:(A;;FA;;;BA)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(replace::SameButForTheirOwners(c.replaced, c.copy), c.same);
        EXPECT_EQ(replace::SameButForTheirOwners(c.copy, c.replaced), c.same);
    }
}
