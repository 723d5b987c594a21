#pragma once
// The button page: the seven controls' labels and the function each one holds.

#include "app/page_dlg.h"

namespace tarn::win {

class CButtonDlg : public CPageDlg {
 public:
  explicit CButtonDlg(PageServices& services);

 private:
  PageServices& services_;
};

}  // namespace tarn::win
