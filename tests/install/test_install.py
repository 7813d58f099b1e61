"""The install tree: a DESTDIR install of the build folder, listed against
what must be there, with the menu entry, the metainfo and the manual page
checked by their own validators, and the uninstall that removes exactly what
was installed.

    python3 test_install.py BUILD_DIR PREFIX LIBDIR CALC_DIR_FROM_BINDIR CALC_BUILT LANGUAGES

LANGUAGES is the CMake list of the languages the program is translated into
("it;de;fr;es"); the menu entry and the metainfo speak each of them.

The install is made component by component, so its manifests have names of
their own (install_manifest_<component>.txt) and the install_manifest.txt
of a user's own make install is left as it was."""

import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

BUILD = PREFIX = LIBDIR = CALC_DIR = None
CALC_BUILT = False
LANGUAGES = ()
COMPONENTS = ("Unspecified", "calc")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def expected_files():
    """Every file an install puts under the prefix, relative to it."""
    files = {
        "bin/halvane",
        "share/applications/halvane.desktop",
        "share/metainfo/org.halvane.Halvane.metainfo.xml",
        "share/man/man1/halvane.1",
        "share/doc/halvane/README.md",
        "share/icons/hicolor/scalable/apps/halvane.svg",
    }
    files |= {f"share/icons/hicolor/{s}x{s}/apps/halvane.png" for s in ICON_SIZES}
    if CALC_BUILT:
        files.add(f"{LIBDIR}/halvane/halvane-calc.so")
    return files


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = tempfile.mkdtemp(prefix="halvane-install-")
        cls.root = cls.destdir + PREFIX
        env = dict(os.environ, DESTDIR=cls.destdir)
        for component in COMPONENTS:
            subprocess.run(["cmake", "--install", BUILD, "--component", component], env=env, check=True,
                           stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_holds_exactly_the_files_it_must(self):
        self.assertEqual(files_under(self.destdir), {os.path.join(PREFIX, f).lstrip("/") for f in
                                                     expected_files()})
        self.assertTrue(os.access(self.path("bin/halvane"), os.X_OK))

    def test_program_and_module_have_no_run_path(self):
        for relative in ("bin/halvane", f"{LIBDIR}/halvane/halvane-calc.so"):
            if not os.path.exists(self.path(relative)):
                continue
            with self.subTest(relative):
                dynamic = subprocess.run(["readelf", "-d", self.path(relative)], capture_output=True,
                                         text=True, check=True).stdout
                self.assertNotIn("RPATH", dynamic)
                self.assertNotIn("RUNPATH", dynamic)

    def test_the_program_finds_its_module_where_it_is_installed(self):
        if not CALC_BUILT:
            self.skipTest("built without the spreadsheet module (HALVANE_CALC)")
        looked_for = os.path.normpath(os.path.join(self.path("bin"), CALC_DIR, "halvane-calc.so"))
        self.assertEqual(looked_for, os.path.normpath(self.path(f"{LIBDIR}/halvane/halvane-calc.so")))

    def test_installed_program_tells_its_version(self):
        # --version only: it neither opens a window nor reaches any bus, and
        # the buses are pointed at sockets nobody serves all the same.
        dead = f"unix:path={self.destdir}/no-bus"
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=dead, DBUS_SESSION_BUS_ADDRESS=dead, DISPLAY="",
                   WAYLAND_DISPLAY="")
        done = subprocess.run([self.path("bin/halvane"), "--version"], env=env, capture_output=True, text=True,
                              timeout=30)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "halvane 1.0.0\n", ""))

    def test_menu_entry_opens_the_dialog_and_offers_two_countdowns(self):
        desktop = self.path("share/applications/halvane.desktop")
        check = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
        self.assertEqual((check.returncode, check.stdout + check.stderr), (0, ""))
        entry = configparser.RawConfigParser(interpolation=None, delimiters=("=",))
        entry.optionxform = str
        entry.read(desktop, encoding="utf-8")
        main = entry["Desktop Entry"]
        # Clicking the icon to have a look must never start a countdown.
        self.assertEqual(main["Exec"], "halvane /CONFIG")
        for key in ("GenericName", "Keywords", "Name[it]", "Comment[it]"):
            self.assertTrue(main.get(key), f"no {key}")
        self.assertTrue(os.path.exists(self.path(f"share/icons/hicolor/48x48/apps/{main['Icon']}.png")))
        actions = {entry[f"Desktop Action {a}"]["Name"]: entry[f"Desktop Action {a}"]["Exec"]
                   for a in main["Actions"].rstrip(";").split(";")}
        self.assertEqual(actions, {"Power off in 30 minutes": "halvane /DELAY 30:00",
                                   "Power off in 1 hour": "halvane /DELAY 1:00:00"})

    def test_metainfo_is_valid_and_names_the_menu_entry(self):
        metainfo = self.path("share/metainfo/org.halvane.Halvane.metainfo.xml")
        check = subprocess.run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("<id>org.halvane.Halvane</id>", text)
        self.assertIn("<project_license>MIT</project_license>", text)
        self.assertIn('<launchable type="desktop-id">halvane.desktop</launchable>', text)

    def test_menu_entry_and_metainfo_speak_every_language_of_the_program(self):
        self.assertTrue(LANGUAGES)
        entry = configparser.RawConfigParser(interpolation=None, delimiters=("=",))
        entry.optionxform = str
        entry.read(self.path("share/applications/halvane.desktop"), encoding="utf-8")
        for group in entry.sections():
            keys = entry[group]
            for key in ("Name", "GenericName", "Comment", "Keywords"):
                if key not in keys:
                    continue
                for language in LANGUAGES:
                    with self.subTest(group=group, key=key, language=language):
                        self.assertTrue(keys.get(f"{key}[{language}]"), f"no {key}[{language}]")
        xml_lang = "{http://www.w3.org/XML/1998/namespace}lang"
        component = ElementTree.parse(self.path("share/metainfo/org.halvane.Halvane.metainfo.xml")).getroot()
        summaries = {s.get(xml_lang) for s in component.findall("summary")}
        # A translated paragraph follows its English one, in the one description.
        paragraphs = [p.get(xml_lang) for p in component.find("description")]
        english = paragraphs.count(None)
        self.assertGreater(english, 0)
        for language in LANGUAGES:
            with self.subTest(metainfo=language):
                self.assertIn(language, summaries)
                self.assertEqual(paragraphs.count(language), english)
        words = re.compile(r"\s+")
        texts = {}
        for p in component.find("description"):
            texts.setdefault(p.get(xml_lang), []).append(words.sub(" ", p.text.strip()))
        for language in LANGUAGES:
            with self.subTest(translated=language):
                self.assertFalse(set(texts[language]) & set(texts[None]), "a paragraph left in English")

    def test_manual_page_formats_without_warnings(self):
        done = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                               self.path("share/man/man1/halvane.1")],
                              capture_output=True, text=True, env=dict(os.environ, MANROFFSEQ=""))
        self.assertEqual((done.returncode, done.stderr), (0, ""))


class Uninstall(unittest.TestCase):
    def test_removes_exactly_what_was_installed(self):
        destdir = tempfile.mkdtemp(prefix="halvane-uninstall-")
        self.addCleanup(shutil.rmtree, destdir, True)
        # A file of another program in a folder the install shares.
        other = os.path.join(destdir + PREFIX, "share/applications/other.desktop")
        os.makedirs(os.path.dirname(other))
        with open(other, "w") as f:
            f.write("[Desktop Entry]\n")
        env = dict(os.environ, DESTDIR=destdir)
        for component in COMPONENTS:
            subprocess.run(["cmake", "--install", BUILD, "--component", component], env=env, check=True,
                           stdout=subprocess.DEVNULL)
        self.assertGreater(len(files_under(destdir)), 1)
        source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        for component in COMPONENTS:
            manifest = os.path.join(BUILD, f"install_manifest_{component}.txt")
            subprocess.run(["cmake", f"-DMANIFEST={manifest}", "-P", os.path.join(source, "cmake/uninstall.cmake")],
                           env=env, check=True, stdout=subprocess.DEVNULL)
        self.assertEqual(files_under(destdir), {os.path.relpath(other, destdir)})


if __name__ == "__main__":
    BUILD, PREFIX, LIBDIR, CALC_DIR, calc, languages = sys.argv[1:7]
    CALC_BUILT = calc in ("1", "ON", "TRUE", "YES")
    LANGUAGES = tuple(filter(None, languages.split(";")))
    unittest.main(argv=[sys.argv[0], *sys.argv[7:]], verbosity=2)
