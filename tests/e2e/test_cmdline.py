"""End-to-end: the command line, the boxes and the power-off request of the
real executable, against the logind mock on a private bus."""

import unittest

import halvane_fixture as hf


class ImmediatePowerOff(hf.HalvaneTestCase):
    def test_zero_wait_powers_off_once_interactively(self):
        for args in (["/DELAYS", "0"], ["/CONFIG", "/DELAYS", "0"], ["/delay", "0:0:0"]):
            with self.subTest(args=args):
                self.fx.clear_calls()
                code, out, err = self.fx.run(args)
                self.assertEqual(code, 0)
                self.assertEqual(out, "")
                self.assertEqual(self.fx.poweroff_calls(), [[True]])
                self.assertEqual(len(self.fx.method_calls("CanPowerOff")), 1)
                self.assertEqual(err, "")  # no box, no window start-up

    def test_refused_poweroff_shows_logind_message(self):
        message = "Interactive authentication required."
        self.fx.refuse_poweroff(message)
        code, _, err = self.fx.run(["/DELAYS", "0"])
        self.assertEqual(code, 1)
        self.assertEqual(err, f"Halvane error\n{message}\n")
        self.assertEqual(self.fx.poweroff_calls(), [[True]])  # asked once, never again

    def test_refused_poweroff_italian_caption(self):
        self.fx.refuse_poweroff("Accesso negato.", "org.freedesktop.DBus.Error.AccessDenied")
        code, _, err = self.fx.run(["/DELAYS", "0"], lang="it_IT.UTF-8")
        self.assertEqual(code, 1)
        self.assertEqual(err, "Errore di Halvane\nAccesso negato.\n")

    def test_no_logind_on_the_bus(self):
        self.fx.stop_logind()
        code, _, err = self.fx.run(["/DELAYS", "0"])
        self.assertEqual(code, 1)
        caption, text = err.split("\n", 1)
        self.assertEqual(caption, "Halvane error")
        self.assertIn("org.freedesktop.login1", text)


class PowerOffNotAllowed(hf.HalvaneTestCase):
    LOGIND_PARAMETERS = {"CanPowerOff": "no"}

    def test_cannot_power_off_is_reported_without_asking(self):
        code, _, err = self.fx.run(["/DELAYS", "0"])
        self.assertEqual(code, 1)
        self.assertTrue(err.startswith("Halvane error\n"), err)
        self.assertIn("CanPowerOff: no", err)
        self.assertEqual(self.fx.poweroff_calls(), [])


class OptionErrors(hf.HalvaneTestCase):
    CASES = [
        (["/X"], "C.UTF-8", "Halvane error\nUnknown argument.\n/X\n"),
        (["/X"], "it_IT.UTF-8", "Errore di Halvane\nArgomento sconosciuto.\n/X\n"),
        (["/DELAYS", "-1"], "C.UTF-8", "Halvane error\nIllegal delay format.\n/DELAYS -1\n"),
        (["/DELAY", "99999999999:0:0"], "C.UTF-8",
         "Halvane error\nThe wait is too long: at most 2147483647 seconds (about 68 years).\n"
         "/DELAY 99999999999:0:0\n"),
        (["/DATE", "1/1/2100"], "it_IT.UTF-8",
         "Errore di Halvane\nAttesa troppo lunga: al massimo 2147483647 secondi (circa 68 anni).\n"
         "/DATE 1/1/2100\n"),
        (["/TIME", "10:00"], "it_IT.UTF-8", "Errore di Halvane\nFormato ora illegale.\n/TIME 10:00\n"),
        (["/DATE", "1/1/1960"], "it_IT.UTF-8",
         "Errore di Halvane\nOrario gi\u00e0 superato.\n/DATE 1/1/1960\n"),
        (["/DELAYS", "0", "/BUTTON"], "C.UTF-8", "Halvane error\nMissing argument.\n/BUTTON\n"),
        (["/X", "/HELP"], "C.UTF-8", "Halvane error\nUnknown argument.\n/X\n"),
        ([arg for i in range(1, 65) for arg in ("/PID", str(i))], "C.UTF-8",
         "Halvane error\nAt most 63 processes can be awaited.\n/PID 64\n"),
    ]
    # Values that read as far as their digits go would be 0: each must be
    # refused, and nothing powered off.
    MISTYPED_DELAYS = [["/DELAYS", "00:10:00"], ["/DELAYS", "0:30"], ["/DELAYS", "0x10"],
                       ["/DELAYS", "0,5"], ["/DELAYS", "-0"], ["/DELAY", "0.5"], ["/DELAY", "0x10"],
                       ["/DELAYS", "1e3"], ["/DELAYS", "5.5"]]

    def test_error_box_and_nothing_else(self):
        for args, lang, expected in self.CASES:
            with self.subTest(args=args, lang=lang):
                code, out, err = self.fx.run(args, lang=lang)
                self.assertEqual(code, 2)
                self.assertEqual(err, expected)
                self.assertEqual(self.fx.poweroff_calls(), [])

    def test_mistyped_delay_is_refused_not_zero(self):
        for args in self.MISTYPED_DELAYS:
            with self.subTest(args=args):
                code, out, err = self.fx.run(args)
                self.assertEqual(code, 2)
                self.assertEqual(err, f"Halvane error\nIllegal delay format.\n{' '.join(args)}\n")
                self.assertEqual(self.fx.poweroff_calls(), [])

    def test_help_without_display_goes_to_standard_output(self):
        for option in ("/HELP", "--help"):
            with self.subTest(option=option):
                code, out, err = self.fx.run([option, "/X"])
                self.assertEqual(code, 0)
                self.assertEqual(err, "")
                self.assertTrue(out.startswith("Available options:\n\n/BUTTON text"), out)
                self.assertTrue(out.endswith("at the same time.\n/PID can be used more than one time to wait "
                                             "for\nmultiple processes.\n"), out)


class BoxesOnADisplay(hf.HalvaneTestCase):
    XVFB = True

    def test_help_box_maps_and_closes_with_return(self):
        proc = self.fx.launch(["/HELP"], display=True)
        self.assertTrue(self.fx.answer_box("Halvane help"), "no window named Halvane help")
        self.assertEqual(proc.wait(10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_values_that_look_like_qt_options_stay_halvanes(self):
        # Qt must not read an option's value as one of its own arguments.
        for args, caption in ((["/TITLE", "-platform", "/HELP"], "Halvane help"),
                              (["/TITLE", "-display", "/X"], "Halvane error")):
            with self.subTest(args=args):
                proc = self.fx.launch(args, display=True)
                self.assertTrue(self.fx.answer_box(caption), f"no window named {caption}")
                self.assertEqual(proc.wait(10), 0 if caption == "Halvane help" else 2)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_italian_help_caption(self):
        proc = self.fx.launch(["/h"], display=True, lang="it_IT.UTF-8")
        self.assertTrue(self.fx.answer_box("Aiuto di Halvane"))
        self.assertEqual(proc.wait(10), 0)

    def test_option_error_box(self):
        proc = self.fx.launch(["/PID", "0"], display=True)
        self.assertTrue(self.fx.answer_box("Halvane error"), "no window named Halvane error")
        self.assertEqual(proc.wait(10), 2)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_refused_poweroff_box(self):
        self.fx.refuse_poweroff()
        proc = self.fx.launch(["/DELAYS", "0"], display=True)
        self.assertTrue(self.fx.answer_box("Halvane error"))
        self.assertEqual(proc.wait(10), 1)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])


class Guard(unittest.TestCase):
    def test_refuses_an_environment_without_the_private_bus(self):
        fx = hf.HalvaneFixture(logind=False).start()
        self.addCleanup(fx.stop)
        for address in (None, "unix:path=/run/dbus/system_bus_socket", fx.bus_address + "x"):
            with self.subTest(address=address):
                env = fx.base_env()
                if address is None:
                    env.pop("DBUS_SYSTEM_BUS_ADDRESS")
                else:
                    env["DBUS_SYSTEM_BUS_ADDRESS"] = env["HALVANE_TEST_BUS"] = address
                with self.assertRaises(hf.FixtureError):
                    fx.check_private_bus(env)
        with self.assertRaises(hf.FixtureError):
            fx.launch(["/DELAYS", "0"], env={"DBUS_SYSTEM_BUS_ADDRESS": "unix:path=/run/dbus/system_bus_socket"})

    def test_refuses_once_the_bus_is_down(self):
        fx = hf.HalvaneFixture(logind=False).start()
        self.addCleanup(fx.stop)
        fx._bus_proc.terminate()
        fx._bus_proc.wait(5)
        with self.assertRaises(hf.FixtureError):
            fx.launch(["/DELAYS", "0"])


if __name__ == "__main__":
    hf.main()
