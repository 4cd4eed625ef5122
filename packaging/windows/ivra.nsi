; The Windows installer of Ivra, made on Linux by scripts/package.sh with makensis from the
; MinGW-w64 build. It installs for every user of the machine: Ivra.clap into Common Files\CLAP
; and the Ivra.vst3 bundle into Common Files\VST3 (the 64-bit folders every host scans),
; vel-host.exe and the uninstaller into the program folder, and the Apps & features entry.
;
;   makensis -DVERSION=1.0.0 -DWIN_BUILD=build/win -DSOURCE=. -DOUTFILE=setup.exe ivra.nsi

Unicode true
; A 64-bit installer: it runs where the plug-in can (Wine without 32-bit support too), and
; 32-bit Windows refuses it before it starts.
Target amd64-unicode
!include "LogicLib.nsh"
!include "x64.nsh"
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ivra"

Name "Ivra ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kavlo\Ivra"
; Common Files and HKLM need an administrator; a per-user install would leave hosts without it.
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Kavlo"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Ivra"
VIAddVersionKey "CompanyName" "Kavlo"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Ivra ${VERSION} installer"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 Kavlo"

!insertmacro MUI_PAGE_LICENSE "${SOURCE}/LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ; The plug-in is a 64-bit DLL only: a 32-bit Windows has no host that could load it.
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Ivra needs a 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Ivra"
  SetOutPath "$COMMONFILES64\CLAP"
  File "${WIN_BUILD}/Ivra.clap"
  ; The bundle's own files only: /r on a bare name would gather every "Ivra.vst3" in the build.
  SetOutPath "$COMMONFILES64\VST3\Ivra.vst3"
  File /r "${WIN_BUILD}/Ivra.vst3/*.*"
  SetOutPath "$INSTDIR"
  File "${WIN_BUILD}/vel-host.exe"
  File "/oname=LICENSE.txt" "${SOURCE}/LICENSE"
  File "/oname=COPYRIGHT.txt" "${COPYRIGHT}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Ivra"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kavlo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://kavlo.com/plugins"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Delete "$COMMONFILES64\CLAP\Ivra.clap"
  RMDir /r "$COMMONFILES64\VST3\Ivra.vst3"
  ; The folders themselves only when no other plug-in is left in them.
  RMDir "$COMMONFILES64\CLAP"
  RMDir "$COMMONFILES64\VST3"
  Delete "$INSTDIR\vel-host.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\COPYRIGHT.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
