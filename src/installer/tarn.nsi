; The installer of the Kelvo Tarn mouse program: the setup wizard, built on Linux by makensis as part of the
; windows build (target "installer"). makensis is given:
;   VERSION  the build's version (x.y.z)     FILES  the program folder to install
;   OUTFILE  the installer to write          ICON   the program's icon
;   WIZARD   the side picture of the welcome and finish pages (rendered by skingen)
;
; Silent: "TarnSetup-x.y.z.exe /S [/NOSTARTUP] [/LANG=tag] [/D=folder]" installs, "Uninstall.exe /S" uninstalls
; (from a copy of itself, after the command returned), "Uninstall.exe /S _?=folder" uninstalls and then returns.
; The program's language: /LANG= (a tag such as de or zh-Hans), else the one an earlier install chose, else
; Windows' display language (the exact tag, then the language without its region), else English.
; The user's settings are never touched: the Profile folder beside the program, the registry key
; HKLM\Software\KELVO\TarnMouse and its macros stay through an update and through uninstalling.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The uninstaller and the installer are signed as they are written (the command does nothing without a
; certificate).
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"' = 0
  !finalize '"${SIGN}" "%1"' = 0
!endif
; The program folder under Program Files, the shortcut for all users, the start task and the uninstall
; entry are machine-wide.
RequestExecutionLevel admin
; A file that cannot be replaced (held by a copy of the program still running) fails the install with a
; message, and a silent install with an exit code, instead of leaving an old file beside new ones.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "Sections.nsh"
!include "nsDialogs.nsh"
; LANGUAGE_ITEMS: each shipped language's tag and own name, generated from the language files.
!include "${FILES}/languages.nsh"

!define PRODUCT "Kelvo Tarn Mouse"
!define COMPANY "Kelvo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KelvoTarn"
; The program's settings key: kept through updates and uninstalling.
!define SETTINGS_KEY "Software\KELVO\TarnMouse"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; The start at logon: a scheduled task, because Windows skips programs that need an administrator in the
; Run key; a task with the highest run level starts them without asking.
!define START_TASK "KelvoTarn"
!define MAIN_TITLE "Kelvo Tarn Mouse Driver Program"
; The running copy's machine-wide mark, and the event that asks it to quit (the program's own names).
!define INSTANCE_MARK "Global\TarnConfig"
!define QUIT_REQUEST "Global\TarnConfigQuit"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kelvo Tarn"
; An update goes where the earlier version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This wizard installs ${PRODUCT} ${VERSION}, the configuration program of the Kelvo Tarn mouse.$\r$\n$\r$\nIf the program is running, it is closed first. Your profiles, settings and macros are kept.$\r$\n$\r$\nClick Next to continue."
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\TarnConfig.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
Page custom LanguagePage LanguagePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright ${COMPANY}"

; The program's files, one list for installing and removing. The test-only programs (TarnConfigVirtual.exe,
; vmouse.exe, control_gallery.exe) are never installed.
!macro PROGRAM_FILES EACH
  !insertmacro ${EACH} "TarnConfig.exe"
  !insertmacro ${EACH} "TarnLaunch.exe"
  !insertmacro ${EACH} "Harpin.dll"
  !insertmacro ${EACH} "Flyout.dll"
  !insertmacro ${EACH} "Portis.dll"
  !insertmacro ${EACH} "ScreenGrab.exe"
  !insertmacro ${EACH} "tarnctl.exe"
  !insertmacro ${EACH} "language.xml"
!macroend
!macro INSTALL_FILE NAME
  File "${FILES}/${NAME}"
!macroend
; A file of an earlier install that cannot be opened for writing, shared with no one, is held by a running
; program (a copy of ours in another session): noted in $R9.
!macro CHECK_FILE_FREE NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    ClearErrors
    FileOpen $R8 "$INSTDIR\${NAME}" a
    ${If} ${Errors}
      StrCpy $R9 "$R9 ${NAME}"
    ${Else}
      FileClose $R8
    ${EndIf}
  ${EndIf}
!macroend
!macro REMOVE_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; The program's language, as a tag of the languages folder.
Var ProgramLanguage
; 1 when the setup found the program running and closed it.
Var ProgramWasRunning
Var LanguageList

; Sets $ProgramLanguage to the shipped tag that $R2 names (letter case aside), when there is one.
!macro MATCH_LANGUAGE TAG NAME
  ${If} $ProgramLanguage == ""
  ${AndIf} $R2 == "${TAG}"
    StrCpy $ProgramLanguage "${TAG}"
  ${EndIf}
!macroend
; $R2: a language tag or locale name. Chinese names its script by its region (zh-CN, zh-TW).
Function ProposeLanguage
  ${If} $R2 == "zh-CN"
  ${OrIf} $R2 == "zh-SG"
    StrCpy $R2 "zh-Hans"
  ${ElseIf} $R2 == "zh-TW"
  ${OrIf} $R2 == "zh-HK"
  ${OrIf} $R2 == "zh-MO"
    StrCpy $R2 "zh-Hant"
  ${EndIf}
  !insertmacro LANGUAGE_ITEMS MATCH_LANGUAGE
  ${If} $ProgramLanguage == ""
    ; The language without its region: es-MX is es.
    ${WordFind} "$R2" "-" "+1" $R2
    !insertmacro LANGUAGE_ITEMS MATCH_LANGUAGE
  ${EndIf}
FunctionEnd

!macro ADD_LANGUAGE_ITEM TAG NAME
  ${NSD_LB_AddString} $LanguageList "${NAME}"
  ${If} $ProgramLanguage == "${TAG}"
    ${NSD_LB_SelectString} $LanguageList "${NAME}"
  ${EndIf}
!macroend
Function LanguagePage
  !insertmacro MUI_HEADER_TEXT "Language" "Choose the language of ${PRODUCT}."
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 20u "The program shows its windows, menus and messages in this language."
  Pop $0
  ${NSD_CreateListBox} 0 24u 100% 112u ""
  Pop $LanguageList
  !insertmacro LANGUAGE_ITEMS ADD_LANGUAGE_ITEM
  nsDialogs::Show
FunctionEnd

!macro TAG_OF_CHOICE TAG NAME
  ${If} $0 == "${NAME}"
    StrCpy $ProgramLanguage "${TAG}"
  ${EndIf}
!macroend
Function LanguagePageLeave
  ${NSD_LB_GetSelection} $LanguageList $0
  !insertmacro LANGUAGE_ITEMS TAG_OF_CHOICE
FunctionEnd

; Ends a running copy of the program (its files are in use while it runs): it quits on WM_CLOSE unless one of
; its dialogs is open, then the user is asked to close it.
!macro CLOSE_RUNNING_PROGRAM UN
Function ${UN}CloseRunningProgram
  ; A copy in another user's session has no window here: the machine-wide request reaches it. Noted, so that
  ; an update starts the program again in the tray.
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MARK}") p .r4'
  ${If} $4 P<> 0
    System::Call 'kernel32::CloseHandle(p r4)'
    StrCpy $ProgramWasRunning 1
    System::Call 'kernel32::OpenEventW(i 2, i 0, w "${QUIT_REQUEST}") p .r5'
    ${If} $5 P<> 0
      System::Call 'kernel32::SetEvent(p r5)'
      System::Call 'kernel32::CloseHandle(p r5)'
      ; Up to 10 s for the copy to end (its mark goes with it).
      StrCpy $6 0
      ${Do}
        Sleep 200
        IntOp $6 $6 + 1
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MARK}") p .r4'
        ${If} $4 P= 0
          ${Break}
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r4)'
      ${LoopUntil} $6 >= 50
    ${EndIf}
  ${EndIf}
  retry:
  FindWindow $0 "" "${MAIN_TITLE}"
  ${If} $0 = 0
    Return
  ${EndIf}
  System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1) i'
  ; SYNCHRONIZE: enough to wait for the process to end.
  System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
  ${If} $2 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p r2, i 10000) i .r3'
    System::Call 'kernel32::CloseHandle(p r2)'
  ${Else}
    Sleep 2000
  ${EndIf}
  FindWindow $0 "" "${MAIN_TITLE}"
  ${If} $0 <> 0
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is still running. Close its open dialog, choose Exit in its tray menu, then Retry." /SD IDCANCEL IDRETRY retry
    Abort
  ${EndIf}
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_PROGRAM ""
!insertmacro CLOSE_RUNNING_PROGRAM "un."

; A folder outside Program Files inherits what its drive's root allows, which on Windows lets every
; authenticated user change files there; the logon task would then run, elevated, whatever a user put in.
; Such a folder gets an access list like Program Files' before any file goes in: the administrators own it,
; the system and the administrators may change it, users may read and run; nothing is inherited from above.
; A folder that cannot be protected is refused.
!define SAFE_FOLDER_SDDL "O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"
Function ProtectInstallFolder
  ; The folder as Windows resolves it ("C:\Program Files\..\Games" is not under Program Files).
  System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r0, p 0) i .r1'
  ${If} $1 = 0
    StrCpy $0 "$INSTDIR"
  ${EndIf}
  StrLen $1 "$PROGRAMFILES64\"
  StrCpy $2 "$0" $1
  ${If} $2 == "$PROGRAMFILES64\"
    Return
  ${EndIf}
  CreateDirectory "$INSTDIR"
  ; SDDL_REVISION_1; OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION.
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${SAFE_FOLDER_SDDL}", i 1, *p .r3, p 0) i .r4'
  ${If} $4 <> 0
    System::Call 'advapi32::GetSecurityDescriptorOwner(p r3, *p .r5, *i .r7) i'
    System::Call 'advapi32::GetSecurityDescriptorDacl(p r3, *i .r7, *p .r6, *i .r7) i'
    ; SE_FILE_OBJECT = 1; the new list reaches the files already there (an update).
    System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i 0x80000005, p r5, p 0, p r6, p 0) i .r4'
    System::Call 'kernel32::LocalFree(p r3)'
  ${Else}
    StrCpy $4 -1
  ${EndIf}
  ${If} $4 <> 0
    MessageBox MB_OK|MB_ICONSTOP "The folder $INSTDIR cannot be protected against changes by other users (error $4). Choose a folder under $PROGRAMFILES64." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
FunctionEnd

Section "${PRODUCT} (required)" SecProgram
  SectionIn RO
  SetShellVarContext all
  Call CloseRunningProgram
  ; Every file is replaced or none: one held by a running program fails the install before anything changes,
  ; never an old program left beside new libraries.
  StrCpy $R9 ""
  !insertmacro PROGRAM_FILES CHECK_FILE_FREE
  ${If} $R9 != ""
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} cannot be updated: a running program holds$R9. Close ${PRODUCT} in every user's session (tray menu, Exit) and start the setup again." /SD IDOK
    SetErrorLevel 4
    Quit
  ${EndIf}
  Call ProtectInstallFolder
  SetOutPath "$INSTDIR"
  !insertmacro PROGRAM_FILES INSTALL_FILE
  SetOutPath "$INSTDIR\skins"
  File /r "${FILES}/skins/*"
  SetOutPath "$INSTDIR\languages"
  File /r "${FILES}/languages/*"
  SetOutPath "$INSTDIR"
  ; The program reads one file, language.xml: the chosen language's, copied whole over the English one.
  ${If} ${FileExists} "$INSTDIR\languages\$ProgramLanguage.xml"
    CopyFiles /SILENT "$INSTDIR\languages\$ProgramLanguage.xml" "$INSTDIR\language.xml"
  ${EndIf}
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; The shortcut opens the launcher, with the user's rights: it wakes a running copy without a prompt.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\TarnLaunch.exe" "" "$INSTDIR\TarnConfig.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\TarnConfig.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; An update proposes it again.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Language" "$ProgramLanguage"
  ${If} ${FileExists} "$INSTDIR\languages\$ProgramLanguage.xml"
    WriteRegStr HKLM "${SETTINGS_KEY}" "Language" "$ProgramLanguage"
  ${EndIf}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  ; Run in place (_?=), the quiet uninstall returns when it is done, as deployment tools expect; without it
  ; the uninstaller goes on from a copy of itself after the command returned.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; The start of an earlier install goes; the option below puts it back, so the latest choice holds.
  nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /TN "${START_TASK}" /F'
  Pop $0
SectionEnd

Section "Start with Windows (in the tray)" SecStartup
  ; The task runs the program for an administrator who logs on, with an administrator's full rights: it starts
  ; without a question. Not for other users: the program needs an administrator, and a standard user's start
  ; would fail at every logon without a word. Normal priority and no battery or time limits, unlike a task's
  ; defaults.
  ${WordReplace} "$INSTDIR" "&" "&amp;" "+" $1
  InitPluginsDir
  FileOpen $0 "$PLUGINSDIR\start-task.xml" w
  FileWriteUTF16LE /BOM $0 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $0 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
  FileWriteUTF16LE $0 '  <RegistrationInfo><Author>${COMPANY}</Author><Description>Starts ${PRODUCT} in the tray at logon.</Description></RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '  <Triggers><LogonTrigger><Enabled>true</Enabled></LogonTrigger></Triggers>$\r$\n'
  FileWriteUTF16LE $0 '  <Principals><Principal id="Administrators"><GroupId>S-1-5-32-544</GroupId><RunLevel>HighestAvailable</RunLevel></Principal></Principals>$\r$\n'
  FileWriteUTF16LE $0 '  <Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy><DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries><StopIfGoingOnBatteries>false</StopIfGoingOnBatteries><ExecutionTimeLimit>PT0S</ExecutionTimeLimit><Priority>4</Priority><Enabled>true</Enabled></Settings>$\r$\n'
  FileWriteUTF16LE $0 '  <Actions Context="Administrators"><Exec><Command>"$1\TarnConfig.exe"</Command><Arguments>/tray</Arguments><WorkingDirectory>$1</WorkingDirectory></Exec></Actions>$\r$\n'
  FileWriteUTF16LE $0 '</Task>$\r$\n'
  FileClose $0
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /TN "${START_TASK}" /XML "$PLUGINSDIR\start-task.xml" /F'
  Pop $0
  ${If} $0 != 0
    DetailPrint "The start with Windows could not be set up (schtasks: $0)."
  ${EndIf}
  ; An update that closed the running program starts it again where it was: in the tray.
  ${If} $ProgramWasRunning == 1
    Exec '"$INSTDIR\TarnConfig.exe" /tray'
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "The program, its companions, its languages and its skin."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} "Start the program in the tray whenever an administrator logs on, without asking again for administrator rights."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetShellVarContext all
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/NOSTARTUP" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecStartup}
  ${EndIf}

  StrCpy $ProgramLanguage ""
  ClearErrors
  ${GetOptions} $R0 "/LANG=" $R2
  ${IfNot} ${Errors}
    Call ProposeLanguage
  ${EndIf}
  ${If} $ProgramLanguage == ""
    ; The program notes a language chosen in its tray menu; the installer notes its own choice.
    ReadRegStr $R2 HKLM "${SETTINGS_KEY}" "Language"
    Call ProposeLanguage
  ${EndIf}
  ${If} $ProgramLanguage == ""
    ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "Language"
    Call ProposeLanguage
  ${EndIf}
  ${If} $ProgramLanguage == ""
    ; LOCALE_NAME_MAX_LENGTH is 85.
    System::Call 'kernel32::GetUserDefaultUILanguage() i .r1'
    System::Call 'kernel32::LCIDToLocaleName(i r1, w .r2, i 85, i 0) i .r3'
    ${If} $3 > 0
      StrCpy $R2 $2
      Call ProposeLanguage
    ${EndIf}
  ${EndIf}
  ${If} $ProgramLanguage == ""
    StrCpy $ProgramLanguage "en"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.CloseRunningProgram
  nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /TN "${START_TASK}" /F'
  Pop $0
  Delete "${SHORTCUT}"
  !insertmacro PROGRAM_FILES REMOVE_FILE
  RMDir /r "$INSTDIR\skins"
  RMDir /r "$INSTDIR\languages"
  ; Run in place (the quiet uninstall), the uninstaller cannot remove itself: it goes at the next start of
  ; Windows.
  Delete /REBOOTOK "$INSTDIR\Uninstall.exe"
  ; Only when empty: the Profile folder with the user's settings keeps it.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
