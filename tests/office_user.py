"""LibreOffice run headless for a user of its own: a home folder whose fonts
and fontconfig files the test puts there, and a profile inside it, so that
nothing of the machine's user or of another test run is read."""

import os
import shutil
import subprocess

SOFFICE = shutil.which("soffice")


def soffice(home, args, cwd=None, timeout=300):
    """Runs soffice with `args` as the user at `home`: its exit code and what it said."""
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               # Paths and messages in UTF-8 whatever locale the caller has (none, on a
               # minimal system); C.UTF-8 is on every Debian system.
               LC_ALL="C.UTF-8")
    env.pop("FONTCONFIG_FILE", None)
    # LibreOffice's temporary files (lu*.tmp) go with the home, not into /tmp.
    env["TMPDIR"] = os.path.join(home, "tmp")
    os.makedirs(env["TMPDIR"], exist_ok=True)
    profile = "file://" + os.path.join(home, "lo-profile")
    run = subprocess.run([SOFFICE, f"-env:UserInstallation={profile}", "--headless"] + args,
                         env=env, cwd=cwd, capture_output=True, text=True, timeout=timeout)
    return run.returncode, (run.stdout + run.stderr).strip()
