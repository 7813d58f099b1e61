"""End-to-end: a power-off that keeps its appointment. The real executable
under Xvfb against the logind mock on a private system bus, with dbusmock's
notification daemon and a portal on a private session bus
(halvane_fixture.py). Minutes are skipped and suspends faked through
halvane's test clock offsets, never waited for."""

import os
import time

import dbus

import halvane_fixture as hf

FORM_HEIGHT = 192
wait_exit = hf.wait_exit
wait_until = hf.wait_until


class Appointment(hf.HalvaneTestCase):
    XVFB = True

    def launch_window(self, args):
        proc = self.fx.launch(args, display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window, "no countdown window")
        return proc, window, time.time()

    # -------------------------------------------------------- suspend lock

    def test_idle_suspend_is_held_off_while_counting_and_let_go_before_the_poweroff(self):
        # What the mock holds when PowerOff comes in is kept for the test.
        self.fx.set_logind_method("PowerOff", "b", "",
                                  "self.held_at_poweroff = list(globals().get('inhibitors', []))")
        self.fx.set_logind_method("HeldAtPowerOff", "", "i", "ret = len(self.held_at_poweroff)")
        proc, _, _ = self.launch_window(["/DELAYS", "3"])
        held = wait_until(self.fx.inhibitors, 5)
        self.assertEqual([lock[:4] for lock in held],
                         [("sleep:idle", "Halvane", "Counting down to a scheduled power-off", "block-weak")])
        self.assertEqual(wait_exit(proc, 20), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])
        self.assertEqual(self.fx.logind_manager().HeldAtPowerOff(), 0, "the lock was still held at PowerOff")

    def test_a_logind_without_the_weak_mode_gets_an_idle_block(self):
        # Debian 12's logind (systemd 252) knows only "block" and "delay".
        self.fx.set_logind_method(
            "Inhibit", "ssss", "h",
            "import os, select\n"
            "if args[3] not in ('block', 'delay'):\n"
            "    raise dbus.exceptions.DBusException('Invalid mode ' + args[3],\n"
            "                                        name='org.freedesktop.DBus.Error.InvalidArgs')\n"
            "r, w = os.pipe()\n"
            "self.lock_end = r\n"
            "ret = dbus.types.UnixFd(w)\n"
            "os.close(w)")
        self.fx.set_logind_method("LockReleased", "", "b",
                                  "import select\n"
                                  "ret = bool(select.select([self.lock_end], [], [], 0)[0])")
        proc, window, _ = self.launch_window(["/DELAYS", "30"])
        calls = wait_until(lambda: len(self.fx.method_calls("Inhibit")) >= 2 and self.fx.method_calls("Inhibit"), 5)
        self.assertEqual([[c[0], c[3]] for c in calls], [["sleep:idle", "block-weak"], ["idle", "block"]])
        self.assertFalse(self.fx.logind_manager().LockReleased())
        self.fx.press_key(window, "Return")
        self.assertEqual(wait_exit(proc, 10), 0)
        self.assertTrue(wait_until(self.fx.logind_manager().LockReleased, 5), "the lock outlived the window")
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_the_portal_holds_suspend_off_and_the_request_is_closed_with_the_window(self):
        self.fx.start_portal()
        proc, window, _ = self.launch_window(["/DELAYS", "30"])
        calls = wait_until(lambda: self.fx.portal_calls("Inhibit"), 5)
        self.assertEqual(len(calls), 1)
        window_id, flags, options = calls[0]
        self.assertEqual(flags & 4, 4, "no suspend flag")
        self.assertEqual(flags & 8, 0, "the screen saver is not the business of a countdown")
        self.assertEqual(str(options["reason"]), "Counting down to a scheduled power-off")
        request = f"/org/freedesktop/portal/desktop/request/halvane/{options['handle_token']}"
        self.assertEqual(self.fx.portal_calls("Close", request), [])
        self.fx.press_key(window, "Return")
        self.assertEqual(wait_exit(proc, 10), 0)
        self.assertTrue(wait_until(lambda: self.fx.portal_calls("Close", request), 5), "the request stayed open")

    # ------------------------------------------------------ early warning

    def warning_shown(self, window):
        size = self.fx.window_size(window)
        return size is not None and size[1] > FORM_HEIGHT

    def test_can_poweroff_answers_that_need_someone_show_a_warning(self):
        answers = (("yes", False), ("challenge", True), ("no", True), ("na", True), ("inhibited", True),
                   ("inhibitor-blocked", True), ("challenge-inhibitor-blocked", True))
        for answer, warns in answers:
            with self.subTest(answer=answer):
                self.fx.clear_calls()
                self.fx.answer_can_poweroff(answer)
                proc, window, _ = self.launch_window(["/DELAYS", "120"])
                self.assertTrue(wait_until(lambda: self.fx.method_calls("ListInhibitors")
                                           and self.fx.method_calls("CanPowerOff"), 5))
                if warns:
                    self.assertTrue(wait_until(lambda: self.warning_shown(window), 5), "no warning")
                else:
                    time.sleep(0.5)
                    self.assertEqual(self.fx.window_size(window), (441, FORM_HEIGHT))
                self.fx.press_key(window, "Return")
                self.assertEqual(wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_a_block_held_at_the_start_is_named_even_when_logind_says_yes(self):
        lock = self.fx.hold_inhibitor("shutdown", "Backup tool", "Copying", "block")
        self.addCleanup(os.close, lock)
        proc, window, _ = self.launch_window(["/DELAYS", "120"])
        self.assertTrue(wait_until(lambda: self.warning_shown(window), 5), "no warning")
        self.fx.press_key(window, "Return")
        self.assertEqual(wait_exit(proc, 10), 0)

    def test_one_minute_before_zero_it_asks_again(self):
        proc, window, _ = self.launch_window(["/DELAYS", "90"])
        self.assertTrue(wait_until(lambda: len(self.fx.method_calls("CanPowerOff")) == 1, 5))
        self.fx.set_clock_offsets(40_000)
        self.assertTrue(wait_until(lambda: len(self.fx.method_calls("CanPowerOff")) == 2, 5), "not asked again")
        self.fx.press_key(window, "Return")
        self.assertEqual(wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    # -------------------------------------------------- a blocked power-off

    def blocked_at_zero(self):
        self.fx.block_poweroff_while_inhibited()
        lock = self.fx.hold_inhibitor("shutdown", "Backup tool", "Copying", "block")
        self.fx.set_block_inhibited("shutdown")
        proc, _, _ = self.launch_window(["/DELAYS", "2"])
        self.assertTrue(wait_until(self.fx.poweroff_calls, 15), "no PowerOff at zero")
        # Refused: the window waits, open, and asks nothing more.
        window = self.fx.wait_for_window("Halvane", timeout=10)
        self.assertIsNotNone(window, "the window did not stay to wait")
        time.sleep(1.5)
        self.assertIsNone(proc.poll())
        self.assertEqual(len(self.fx.poweroff_calls()), 1)
        self.assertEqual(self.fx.find_windows("Halvane error"), [])
        return proc, window, lock

    def release(self, lock):
        os.close(lock)
        self.assertTrue(wait_until(lambda: all("shutdown" not in what for what, *_ in self.fx.inhibitors()), 5))
        self.fx.set_block_inhibited("")

    def test_a_blocked_poweroff_waits_and_follows_the_release(self):
        proc, window, lock = self.blocked_at_zero()
        self.assertTrue(self.warning_shown(window), "the window does not say who blocks")
        # Waiting holds the automatic suspend off too.
        self.assertIn("sleep:idle", [what for what, *_ in self.fx.inhibitors()])
        self.release(lock)
        self.assertEqual(wait_exit(proc, 10), 0, "no power-off after the release")
        self.assertEqual(self.fx.poweroff_calls(), [[True], [True]])
        self.assertEqual(proc.stderr.read(), "")

    def test_abort_while_a_poweroff_waits_asks_nothing_more(self):
        proc, window, lock = self.blocked_at_zero()
        self.fx.press_key(window, "Return")
        self.assertEqual(wait_exit(proc, 10), 0)
        self.release(lock)
        time.sleep(1)
        self.assertEqual(len(self.fx.poweroff_calls()), 1)

    def test_someone_else_powering_off_closes_it_quietly(self):
        proc, _, _ = self.launch_window(["/DELAYS", "30"])
        self.assertTrue(wait_until(lambda: self.fx.method_calls("CanPowerOff"), 5))
        self.fx.emit_logind_signal("PrepareForShutdown", "b", [True])
        self.assertEqual(wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])
        self.assertEqual(self.fx.find_windows("Halvane error"), [])
        self.assertEqual(proc.stderr.read(), "")

    # -------------------------------------------------------- notifications

    def notice_after_skip(self, proc, skip_ms):
        self.fx.set_clock_offsets(skip_ms)
        calls = wait_until(self.fx.notify_calls, 5)
        self.assertTrue(calls, "no notification")
        return calls

    def test_five_minutes_ahead_a_notification_offers_abort(self):
        self.fx.start_notifications()
        proc, _, _ = self.launch_window(["/DELAYS", "310"])
        time.sleep(0.5)
        self.assertEqual(self.fx.notify_calls(), [])
        calls = self.notice_after_skip(proc, 10_500)
        app, replaces, _, summary, body, actions, _, _ = calls[0]
        self.assertEqual((app, replaces, summary, body), ("Halvane", 0, "The computer will power off in 5 minutes", ""))
        self.assertEqual([str(a) for a in actions], ["abort", "Abort", "add-15", "+15 minutes"])
        # An ActionInvoked from anyone but the server is not listened to.
        self.fx._session_conn.send_message(self._signal("ActionInvoked", 1, "abort"))
        time.sleep(1)
        self.assertIsNone(proc.poll(), "a stranger's signal aborted the countdown")
        self.fx.emit_notification_signal("ActionInvoked", "us", [dbus.UInt32(1), "abort"])
        self.assertEqual(wait_exit(proc, 10), 0, "Abort in the notification did not end halvane")
        self.assertEqual(self.fx.poweroff_calls(), [])

    def _signal(self, name, id_, action):
        message = dbus.lowlevel.SignalMessage(hf.NOTIFY_PATH, hf.NOTIFY_NAME, name)
        message.append(dbus.UInt32(id_), action, signature="us")
        return message

    def test_the_notification_gives_fifteen_minutes_more(self):
        self.fx.start_notifications()
        proc, _, _ = self.launch_window(["/DELAYS", "310"])
        self.notice_after_skip(proc, 10_500)
        self.fx.emit_notification_signal("ActionInvoked", "us", [dbus.UInt32(1), "add-15"])
        self.assertTrue(wait_until(lambda: self.fx.notifications().GetMethodCalls("CloseNotification"), 5))
        # Past the first end: nothing; 900 s later: the power-off.
        self.fx.set_clock_offsets(312_000)
        time.sleep(2)
        self.assertEqual(self.fx.poweroff_calls(), [])
        self.fx.set_clock_offsets(1_208_000)
        self.assertEqual(wait_exit(proc, 15), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_without_a_notification_server_nothing_is_missed_or_late(self):
        proc, _, mapped = self.launch_window(["/DELAYS", "310"])
        self.fx.set_clock_offsets(10_500)  # past five minutes before zero
        time.sleep(1)
        self.assertIsNone(proc.poll())
        self.fx.set_clock_offsets(306_000)  # four seconds left
        self.assertEqual(wait_exit(proc, 15), 0)
        times = self.fx.poweroff_times()
        self.assertEqual(len(times), 1)
        self.assertAlmostEqual(times[0] - mapped, 4.0, delta=1.0)

    # ------------------------------------------------------------ more time

    def visible_windows(self):
        return self.fx.xdotool("search", "--onlyvisible", "--class", "halvane").stdout.split()

    def test_add_five_minutes_during_the_last_ten_seconds_moves_the_poweroff_by_300_s(self):
        proc, window, mapped = self.launch_window(["/DELAYS", "12"])
        time.sleep(max(0.0, mapped + 5 - time.time()))  # about 7 left: red and ticking
        self.fx.press_key(window, "plus")
        # The menu is a window of its own, opened at "Add 5 minutes".
        self.assertTrue(wait_until(lambda: len(self.visible_windows()) > 1, 5), "no menu")
        self.fx.xdotool("key", "--clearmodifiers", "Return")
        # Past the first end: nothing.
        time.sleep(max(0.0, mapped + 14 - time.time()))
        self.assertEqual(self.fx.poweroff_calls(), [], "powered off at the first end")
        self.assertIsNone(proc.poll())
        # Skip 295 s: the end is now 312 - 295 = 17 s after the map.
        self.fx.set_clock_offsets(295_000)
        self.assertEqual(wait_exit(proc, 15), 0)
        times = self.fx.poweroff_times()
        self.assertEqual(len(times), 1)
        self.assertAlmostEqual(times[0] - mapped, 17.0, delta=1.0)

    # -------------------------------------------------------------- suspend

    def test_a_suspend_across_the_end_runs_the_last_ten_seconds_again(self):
        proc, _, _ = self.launch_window(["/DELAYS", "60"])
        time.sleep(1)
        # Boot and wall clocks a hundred seconds ahead, the awake clock not:
        # the machine slept through the end.
        woke = time.time()
        self.fx.set_clock_offsets(0, 100_000, 100_000)
        time.sleep(5)
        self.assertEqual(self.fx.poweroff_calls(), [], "powered off at once on waking")
        self.assertEqual(wait_exit(proc, 15), 0)
        times = self.fx.poweroff_times()
        self.assertEqual(len(times), 1)
        self.assertAlmostEqual(times[0] - woke, 10.0, delta=1.5)


if __name__ == "__main__":
    hf.main()
