#pragma once
// Recording boxes installed for every window while they live, as the program installs its real
// ones.

#include "recordingboxes.h"
#include "widgets/userboxes.h"

class InstalledBoxes final : public RecordingBoxes {
  public:
    InstalledBoxes() { previous_ = SetMessages(this); }
    ~InstalledBoxes() override { SetMessages(previous_); }
    InstalledBoxes(const InstalledBoxes &) = delete;
    InstalledBoxes &operator=(const InstalledBoxes &) = delete;

  private:
    MessageBoxes *previous_ = nullptr;
};
