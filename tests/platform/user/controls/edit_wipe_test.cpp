// A password edit leaves no copy of its text in memory it gives back: every
// block freed while the test types is searched for the password before it
// goes. A binary of its own, as it replaces the global allocation functions.
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "tests/platform/user/test_window.h"

namespace {

// A password longer than a string's own inline buffer, so that its copies
// live on the heap.
constexpr char kPassword[] = "CorrectHorseBatteryStaple";
// Enough of it to be told from anything else the layer frees, past its
// first character, which a cleared string overwrites anyway.
constexpr const char* kTelling = kPassword + 1;
constexpr std::size_t kTellingLength = 16;

bool watching = false;
int blocksWithThePassword = 0;

void searchFreedBlock(void* block) {
    if (!watching || block == nullptr)
        return;
    const std::size_t size = malloc_usable_size(block);
    if (memmem(block, size, kTelling, kTellingLength) != nullptr)
        ++blocksWithThePassword;
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    searchFreedBlock(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace user_test {
namespace {

class EditWipeTest : public UserTest {
  protected:
    EditWipeTest() { blocksWithThePassword = 0; }
};

TEST_F(EditWipeTest, APasswordTypedAndDeletedLeavesNoCopyInFreedMemory) {
    const HWND parent = makeTestWindow({0, 0, 320, 40});
    // Without automatic scrolling each key is first tried on a copy.
    const HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 0, 0, 300, 20,
                                   parent, HMENU(1), HINSTANCE(), nullptr);
    ASSERT_TRUE(edit);
    watching = true;
    for (const char c : kPassword) {
        if (c != '\0')
            SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    char typed[sizeof kPassword] = {};
    GetWindowText(edit, typed, sizeof typed);
    EXPECT_STREQ(typed, kPassword) << "the edit took every key";
    explicit_bzero(typed, sizeof typed);
    SendMessage(edit, WM_CHAR, VK_BACK, 0);
    SetWindowText(edit, "");
    SendMessage(edit, WM_CHAR, 'x', 0);
    DestroyWindow(edit);
    DestroyWindow(parent);
    watching = false;
    EXPECT_EQ(blocksWithThePassword, 0);
}

TEST_F(EditWipeTest, APasswordLeftInTheEditIsWipedWhenTheEditGoes) {
    const HWND parent = makeTestWindow({0, 0, 320, 40});
    const HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL,
                                   0, 0, 300, 20, parent, HMENU(1), HINSTANCE(), nullptr);
    ASSERT_TRUE(edit);
    for (const char c : kPassword) {
        if (c != '\0')
            SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    watching = true;
    DestroyWindow(edit);
    DestroyWindow(parent);
    watching = false;
    EXPECT_EQ(blocksWithThePassword, 0);
}

}  // namespace
}  // namespace user_test
