#pragma once
// The performance page: sensitivity levels, report rate, pointer speed and precision.

#include "app/page_dlg.h"

namespace tarn::win {

class CADVDlg : public CPageDlg {
 public:
  explicit CADVDlg(PageServices& services);

 private:
  PageServices& services_;
};

}  // namespace tarn::win
