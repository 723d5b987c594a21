#pragma once
// The macro page: the stored macros, their events, recording and editing.

#include "app/page_dlg.h"

namespace tarn::win {

class CMacroDlg : public CPageDlg {
 public:
  explicit CMacroDlg(PageServices& services);

 protected:
  BOOL OnInitDialog() override;

 private:
  PageServices& services_;
};

}  // namespace tarn::win
