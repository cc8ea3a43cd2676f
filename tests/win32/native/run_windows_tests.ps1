# Runs the Windows test programs of a cross-built Windows build natively, on a real Windows
# (the CI workflow .github/workflows/windows.yml, or a person on a test machine), as the Wine
# pass of test.sh runs them under Wine, one after the other.
#
#   powershell -ExecutionPolicy Bypass -File run_windows_tests.ps1 -Build <build folder>
#              [-Root <folder that stands for Wine's Z: drive>]
#
# The tests name the build's folders as Wine saw them on the build machine (Z: is its Unix
# root, e.g. Z:\home\me\korvel\build-windows): with -Root, Z: is made to stand for that folder,
# in which the caller has laid the source and build folders at their build-machine paths.
# The other drives the Wine runner maps are made here: T: for a second volume when the machine
# has one (its own folder on another fixed drive), R: a folder of its own for drive roots.
# Prints each program's result and ends with "N passed, N failed".
param(
    [Parameter(Mandatory = $true)][string]$Build,
    [string]$Root = ""
)
$ErrorActionPreference = "Stop"
$Build = (Resolve-Path $Build).Path

if ($Root -ne "") {
    subst Z: /D 2>$null | Out-Null
    subst Z: (Resolve-Path $Root).Path
}
# The tests read DISPLAY only to know whether windows can be shown (Wine's display); Windows
# always can.
$env:DISPLAY = "windows"

# T: on another volume than the build, when there is one.
$buildDrive = (Split-Path -Qualifier $Build).TrimEnd(':')
$other = Get-PSDrive -PSProvider FileSystem |
    Where-Object { $_.Name -ne $buildDrive -and $_.Name.Length -eq 1 -and $_.Free -gt 1GB } |
    Select-Object -First 1
if ($other) {
    $otherFolder = Join-Path $other.Root "kv-other-volume"
    New-Item -ItemType Directory -Force $otherFolder | Out-Null
    subst T: /D 2>$null | Out-Null
    subst T: $otherFolder
    $env:KV_TEST_OTHER_VOLUME = "T:\"
}
$scratch = Join-Path $env:TEMP "kv-scratch-drive"
New-Item -ItemType Directory -Force $scratch | Out-Null
subst R: /D 2>$null | Out-Null
subst R: $scratch
$env:KV_TEST_SCRATCH_DRIVE = "R:\"

# The folder of 100,000 entries that the Linux side makes for the Wine run.
$big = Join-Path $Build "filelist-big-folder"
if (-not (Test-Path $big)) {
    New-Item -ItemType Directory $big | Out-Null
    foreach ($n in 0..99999) { [System.IO.File]::Create((Join-Path $big "fichier $n.txt")).Dispose() }
}

# Test cases that check Wine's own places: the recycle bin as the freedesktop trash, a folder
# of names that Windows' bin (files renamed $R...) does not have.
$wineOnly = @{
    "fileops_remove_test" = "RemovalCommands.YesRemovesTheSelectionOfTheirPanelOnly:RecycleSelection.SendsItemsToTheTrashAndNamesAFailureByItsNameAlone"
}

$passed = 0
$failed = @()
$programs = Get-ChildItem -Path $Build -Filter "*_test.exe" | Sort-Object Name
foreach ($program in $programs) {
    $name = $program.BaseName
    $arguments = @("--gtest_color=no")
    if ($wineOnly.ContainsKey($name)) { $arguments += "--gtest_filter=-" + $wineOnly[$name] }
    Write-Host "=== $name"
    $process = Start-Process -FilePath $program.FullName -ArgumentList $arguments `
        -WorkingDirectory $Build -NoNewWindow -PassThru
    if (-not $process.WaitForExit(600000)) {
        $process.Kill()
        Write-Host "$name did not end within 10 minutes"
        $failed += $name
        continue
    }
    if ($process.ExitCode -eq 0) { $passed++ } else { $failed += $name }
}
if ($failed.Count -gt 0) { Write-Host ("failed: " + ($failed -join ", ")) }
Write-Host "$passed passed, $($failed.Count) failed"
if ($failed.Count -gt 0) { exit 1 }
