/*
 * Checks the SDK's exception types and its error category. The exception tests read the texts,
 * then throw through VELMORA_THROW in a helper so that the catch site can look up the attached
 * Boost error details and the recorded throw location. The category tests compare codes by number
 * and category, one of them a namespace-scope constant built before the tests run.
 */
#include "velmora/core/errors.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_errno.hpp>
#include <boost/exception/errinfo_file_name.hpp>
#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace velmora::errors;

TEST(Errors, MessagesOfTheFamily) {
  EXPECT_STREQ(zv_error().what(), "velmora sdk error");
  EXPECT_STREQ(zv_error("custom").what(), "custom");
  EXPECT_STREQ(error().what(), "velmora sdk error");
  EXPECT_STREQ(invalid_operation().what(), "invalid operation");
}

// The thrown diagnostic is searched for this function's name, so a rename has to change that
// expectation too.
void throwInvalidOperation() {
  VELMORA_THROW(invalid_operation() << boost::errinfo_api_function("zv_fopen") << boost::errinfo_errno(ENOSPC)
                                    << boost::errinfo_file_name("/tmp/out.bin"));
}

TEST(Errors, ThrownWithInformationAndLocation) {
  try {
    throwInvalidOperation();
    FAIL() << "nothing thrown";
  } catch (const zv_error& e) {
    EXPECT_STREQ(e.what(), "invalid operation");
    // Asks the caught object at run time for its boost::exception part; on null the ASSERT ends
    // the test before the pointer is dereferenced.
    const auto* info = dynamic_cast<const boost::exception*>(&e);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(boost::get_error_info<boost::errinfo_api_function>(*info), nullptr);
    EXPECT_STREQ(*boost::get_error_info<boost::errinfo_api_function>(*info), "zv_fopen");
    EXPECT_EQ(*boost::get_error_info<boost::errinfo_errno>(*info), ENOSPC);
    EXPECT_EQ(*boost::get_error_info<boost::errinfo_file_name>(*info), "/tmp/out.bin");
    const std::string diagnostic = boost::diagnostic_information(*info);
    // The "(" directly after errors_test shows that the location lost its extension; the next
    // check then rejects ".cpp" anywhere in the text, so the attached file name must not contain
    // it either.
    EXPECT_NE(diagnostic.find("sdk/tests/core/errors_test("), std::string::npos) << diagnostic;
    EXPECT_EQ(diagnostic.find(".cpp"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("throwInvalidOperation"), std::string::npos) << diagnostic;
  }
  EXPECT_THROW(throwInvalidOperation(), std::exception);
  EXPECT_THROW(throwInvalidOperation(), boost::exception);
  EXPECT_THROW(throwInvalidOperation(), invalid_operation);
}

TEST(Errors, Category) {
  const auto& category = zv_category();
  EXPECT_STREQ(category.name(), "velmora.zv");
  EXPECT_EQ(&category, &zv_category());
  // The values 0 and 3 lie just outside the known codes 1 and 2 and must get the fallback text.
  const std::pair<int, const char*> messages[] = {
      {1, "file write failed"}, {2, "not enough space"}, {0, "unknown zv error"}, {3, "unknown zv error"}};
  for (const auto& [value, text] : messages) EXPECT_EQ(category.message(value), text) << value;

  const boost::system::error_code a(2, zv_category()), b(errorNotEnoughSpace, zv_category());
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a);
  EXPECT_EQ(make_error_code(errorFileWrite).message(), "file write failed");
  // The same number 2 under another category is a different error.
  EXPECT_NE(a, boost::system::error_code(2, boost::system::generic_category()));
}

// Built during static initialisation of this unit, as the downloaders do.
const boost::system::error_code staticCode(errorFileWrite, zv_category());

TEST(Errors, CategoryUsableDuringStaticInitialisation) {
  EXPECT_EQ(staticCode.message(), "file write failed");
  EXPECT_EQ(&staticCode.category(), &zv_category());
}

}  // namespace
